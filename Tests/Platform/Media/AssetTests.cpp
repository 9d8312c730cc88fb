/*
 * Checks how an asset loads its keys, with a simulated backend in place of real media. A test
 * starts a load, fetches the backend that belongs to the asset, and then answers, fails or cancels
 * that load by hand, so each state in between can be observed. Queued completions need
 * runUntilIdle before they can be counted, while a cancel runs them at once. A scripted address
 * answers without such a step.
 */
#include "MediaTestSupport.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"

#include <gmock/gmock.h>

namespace zuvo::media::test {
namespace {

using ::testing::ElementsAre;

class AssetTests : public SimulatedMediaTest {
protected:
    // The tracks key is left out on purpose of this list's users: the first test reads tracks that
    // came along with these three.
    const std::vector<std::string> keys{Asset::keyPlayable, Asset::keyDuration, Asset::keyCommonMetadata};
};

TEST_F(AssetTests, LoadingAnswersEveryKeyAndCompletesOnce) {
    auto asset = Asset::create(url("http://127.0.0.1/a.mp4"));
    int completions = 0;
    asset->loadValuesAsynchronously(keys, [&] { ++completions; });
    EXPECT_EQ(asset->statusOfValue(Asset::keyDuration).status, KeyValueStatus::loading);
    EXPECT_FALSE(asset->duration().isValid()) << "nothing is readable before its key loads";

    auto description = SimulatedBackend::playableDescription(42.5, 320, 180);
    description.commonMetadata.push_back({"title", "Sample"});
    // answer returns whether a load was there to take it, so a false here would mean that nothing
    // had been started.
    ASSERT_TRUE(sim->assetBackendOf(*asset)->answer(description));
    runUntilIdle();

    EXPECT_EQ(completions, 1);
    for (auto& key : keys) EXPECT_EQ(asset->statusOfValue(key).status, KeyValueStatus::loaded) << key;
    EXPECT_TRUE(asset->isPlayable());
    EXPECT_EQ(asset->duration(), Time::fromSeconds(42.5));
    EXPECT_THAT(asset->commonMetadata(), ElementsAre(MetadataItem{"title", "Sample"}));
    EXPECT_EQ(asset->tracks(MediaType::video).size(), 1u) << "learnt in the same load";
}

TEST_F(AssetTests, LoadedKeysAreNotLoadedAgain) {
    auto asset = Asset::create(url("http://127.0.0.1/a.mp4"));
    // An empty completion is allowed; the load runs all the same.
    asset->loadValuesAsynchronously(keys, {});
    sim->assetBackendOf(*asset)->answer(SimulatedBackend::playableDescription(10));
    bool again = false;
    // The key is already loaded, yet the completion still waits for a later turn, so callers see
    // the same order whether or not there was anything to load.
    asset->loadValuesAsynchronously({Asset::keyDuration}, [&] { again = true; });
    EXPECT_FALSE(again) << "the completion never runs inside the call";
    runUntilIdle();
    EXPECT_TRUE(again);
    // Two requests, one backend load: the second was served from what the asset already had.
    EXPECT_EQ(sim->assetBackendOf(*asset)->loadCount(), 1);
}

TEST_F(AssetTests, KeyFailuresCarryTheirErrorAndWholeFailuresFailEveryKey) {
    auto partial = Asset::create(url("http://127.0.0.1/a.mp4"));
    partial->loadValuesAsynchronously(keys, {});
    auto description = SimulatedBackend::playableDescription(10);
    auto metadataError = MediaError::make(MediaError::Code::decode, "bad tags");
    // An error listed for a key fails that key alone; the others in the same answer still load.
    description.keyErrors[Asset::keyCommonMetadata] = metadataError;
    sim->assetBackendOf(*partial)->answer(description);
    // The statuses are read with no runUntilIdle in between, because they are settled by the time
    // answer returns.
    EXPECT_EQ(partial->statusOfValue(Asset::keyDuration).status, KeyValueStatus::loaded);
    EXPECT_EQ(partial->statusOfValue(Asset::keyCommonMetadata).status, KeyValueStatus::failed);
    EXPECT_EQ(partial->statusOfValue(Asset::keyCommonMetadata).error, metadataError);

    auto missing = Asset::create(url("http://127.0.0.1/missing.mp4"));
    missing->loadValuesAsynchronously(keys, {});
    // fail has no per-key detail, so every requested key ends with this one error.
    sim->assetBackendOf(*missing)->fail(MediaError::httpStatus(404, "http://127.0.0.1/missing.mp4"));
    for (auto& key : keys) {
        auto status = missing->statusOfValue(key);
        EXPECT_EQ(status.status, KeyValueStatus::failed) << key;
        ASSERT_TRUE(status.error);
        EXPECT_NE(status.error->description().find("HTTP 404"), std::string::npos);
    }
    EXPECT_FALSE(missing->isPlayable());
}

TEST_F(AssetTests, CancellingEndsTheLoadAndRunsItsCompletion) {
    auto asset = Asset::create(url("http://127.0.0.1/a.mp4"));
    int completions = 0;
    asset->loadValuesAsynchronously(keys, [&] { ++completions; });
    asset->cancelLoading();
    // Counted without running the queue: cancelLoading calls the pending completion before it
    // returns.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(asset->statusOfValue(Asset::keyPlayable).status, KeyValueStatus::cancelled);
    EXPECT_TRUE(sim->assetBackendOf(*asset)->wasCancelled());
    EXPECT_FALSE(sim->assetBackendOf(*asset)->answer(SimulatedBackend::playableDescription(10)))
        << "a late answer to a cancelled load is dropped";
    // The completion was used up by the first cancel, so a second one finds nothing to run.
    asset->cancelLoading();
    EXPECT_EQ(completions, 1);
}

TEST_F(AssetTests, ScriptedAssetsAnswerOnTheNextTurnAndUnknownKeysFail) {
    // Registered before the asset exists, so the load below finds its answer waiting and needs no
    // call to answer.
    sim->script("http://127.0.0.1/s.mp4", SimulatedBackend::playableDescription(299.9));
    auto asset = Asset::create(url("http://127.0.0.1/s.mp4"));
    bool done = false;
    // "naturalSize" is a property of a track, not a key of the asset. It fails by itself, without
    // holding back the completion or the other keys.
    asset->loadValuesAsynchronously({Asset::keyDuration, Asset::keyTracks, "naturalSize"}, [&] { done = true; });
    EXPECT_FALSE(done);
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(asset->duration().seconds(), 299.9);
    ASSERT_EQ(asset->tracks(MediaType::video).size(), 1u);
    // 640 x 360 is what playableDescription uses when no size is passed.
    EXPECT_EQ(asset->tracks(MediaType::video)[0].naturalSize, (Size{640, 360}));
    EXPECT_EQ(asset->statusOfValue("naturalSize").status, KeyValueStatus::failed);
}

TEST_F(AssetTests, TheCallersContentTypeIsKeptAndTheUrlSuggestsOneOnlyWithoutIt) {
    struct Case {
        const char* url;
        AssetContentType given;
        AssetContentType kept;
    };
    using T = AssetContentType;
    // A given type wins even against the address: the .m3u8 one stays a file when the caller says
    // so. Only with unspecified does the address decide, and one without a telling extension
    // becomes a file.
    const Case cases[] = {
        {"http://127.0.0.1/video/7", T::hls, T::hls},
        {"http://127.0.0.1/master.m3u8", T::file, T::file},
        {"http://127.0.0.1/master.m3u8", T::unspecified, T::hls},
        {"http://127.0.0.1/video/7", T::unspecified, T::file},
    };
    for (const auto& c : cases) EXPECT_EQ(Asset::create(url(c.url), c.given)->contentType(), c.kept) << c.url;
    std::vector<std::string> created;
    // The log holds other calls too, so only creations are kept. They show that the backend
    // receives the type already decided, never unspecified.
    for (auto& call : sim->calls()) {
        if (call.find(".create(") != std::string::npos) created.push_back(call);
    }
    EXPECT_THAT(created, ElementsAre("asset0.create(http://127.0.0.1/video/7,hls)",
                                     "asset1.create(http://127.0.0.1/master.m3u8,file)",
                                     "asset2.create(http://127.0.0.1/master.m3u8,hls)",
                                     "asset3.create(http://127.0.0.1/video/7,file)"));
}

}  // namespace
}  // namespace zuvo::media::test
