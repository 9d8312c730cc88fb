/*
 * Checks how HLS assets are prepared and how they are made from quality records. The first tests
 * subscribe to an asset's preparation, let a simulated media backend answer, and compare the one
 * result as a short text: a duration, a mapped error or a timeout. The later ones look at the
 * loader that serves playlists from memory under a custom URL scheme, and at the factory that
 * decides which qualities need it. Time is simulated, so timeouts are reached by advancing the
 * clock.
 */
#include "HlsTechTestSupport.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"
#include "Packages/Tech/ZuvoHlsTech/Factory/HlsAssetFactory.h"
#include "Platform/Media/LoadingRequest.h"
#include "Platform/Net/HttpResponse.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

namespace zuvo::test {
namespace {

using ::testing::ElementsAre;

class HlsAssetTests : public HlsTechTest {
protected:
    // Makes a new asset on each call, so a test that wants to prepare the same one twice has to
    // keep it.
    std::shared_ptr<HlsAsset> variant(int i) { return HlsAssetFactory::asset(HlsQualityRecord::RecordType::playlist(url(variantUrl(i)))); }

    /// The one result of a publisher, once the main queue has run.
    std::optional<HlsAsset::PrepareResult> prepare(const std::shared_ptr<HlsAsset>& asset,
                                                   std::optional<double> timeout = std::nullopt) {
        std::optional<HlsAsset::PrepareResult> result;
        // The subscription is held in a local so that it lasts until the main queue has run. If no
        // result has come by then, the function returns an empty optional.
        auto s = asset->createAssetPublisher(timeout).sink([&](const HlsAsset::PrepareResult& r) { result = r; });
        runUntilIdle();
        return result;
    }

    // Turns a result into one comparable text: "none", "success 69.6", or the name of the error
    // case. HTTP errors add the code and the description, with "-" for a part that is missing.
    static std::string describe(const std::optional<HlsAsset::PrepareResult>& result) {
        if (!result) return "none";
        if (result->isSuccess()) return "success " + describeNumber(result->value().second);
        std::string text = result->error().caseName();
        if (result->error().is<HlsError::Http>()) {
            const auto& http = *result->error().get<HlsError::Http>();
            text += " " + (http.code ? std::to_string(*http.code) : "-") + " " + http.description.value_or("-");
        }
        return text;
    }
};

// `mapped` and `code` are separate because an error can be recognised as HTTP while its status
// can't be read.
struct MapCase {
    const char* text;
    std::optional<int> code;
    bool mapped;
};

// The mapping looks for "HTTP " in exactly this spelling and reads the three characters after it.
// "HTTP 4x4" and "HTTP 40" therefore become HTTP errors without a code, while the lower-case text
// and the one without the space aren't mapped at all.
TEST_F(HlsAssetTests, MapsTheStatusAfterHttpInTheDescription) {
    const MapCase cases[] = {
        {"Couldn't download fragments: HTTP 404 Not Found", 404, true},
        {"HTTP 503", 503, true},
        {"HTTP 4x4 strange", std::nullopt, true},
        {"HTTP 40", std::nullopt, true},
        {"http 404 in lower case", std::nullopt, false},
        {"HTTP404 without the space", std::nullopt, false},
        {"connection refused", std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto mapped = HlsAsset::map(GenericError("test", 1, c.text));
        ASSERT_EQ(mapped.has_value(), c.mapped) << c.text;
        // The cases that aren't mapped end here, since there is no error to look into.
        if (!mapped) continue;
        ASSERT_TRUE(mapped->is<HlsError::Http>()) << c.text;
        const auto& http = *mapped->get<HlsError::Http>();
        EXPECT_EQ(http.code, c.code) << c.text;
        // The description comes from the status code and not from the original message: 404 gives
        // "Not Found", whatever text stood around it. Without a code there is no description
        // either.
        EXPECT_EQ(http.description, c.code ? std::optional(net::HttpResponse::localizedString(*c.code)) : std::nullopt)
            << c.text;
    }
    EXPECT_EQ(net::HttpResponse::localizedString(404), "Not Found");
}

TEST_F(HlsAssetTests, APreparationLearnsDurationAndMetadataOnceAndTheSecondTouchesNothing) {
    scriptPlayable(variantUrl(1), 69.6);
    auto asset = variant(1);
    EXPECT_EQ(describe(prepare(asset)), "success 69.6");
    EXPECT_EQ(asset->duration(), 69.6);
    EXPECT_TRUE(asset->commonMetadata().has_value());
    // Forgets the backend calls of the first preparation, so that anything listed afterwards was
    // caused by the second.
    sim->clearCalls();
    // The second call has a timeout and the first had none. The stored result is used in both
    // situations.
    EXPECT_EQ(describe(prepare(asset, 5.0)), "success 69.6");
    EXPECT_TRUE(sim->calls().empty()) << "no second load: " << ::testing::PrintToString(sim->calls());
}

// Four answers from the backend and the error expected for each: an asset that can't be played,
// metadata that failed to load, an HTTP status, and a network failure without a status.
TEST_F(HlsAssetTests, FailuresBecomeTheirHlsErrors) {
    // Starts from a description that would succeed and spoils one property, so the resulting error
    // can have just that cause.
    media::AssetDescription notPlayable = media::SimulatedBackend::playableDescription(10);
    notPlayable.playable = false;
    media::AssetDescription metadataFailed = media::SimulatedBackend::playableDescription(10);
    metadataFailed.keyErrors[media::Asset::keyCommonMetadata] =
        media::MediaError::make(media::MediaError::Code::decode, "bad tags");
    media::AssetDescription http404, refused;
    http404.error = media::MediaError::httpStatus(404, variantUrl(1));
    refused.error = media::MediaError::make(media::MediaError::Code::network, "Connection refused");
    const std::pair<media::AssetDescription, std::string> cases[] = {
        {notPlayable, "assetNotPlayable"},
        {metadataFailed, "assetMetadata"},
        {http404, "http 404 Not Found"},
        {refused, "assetNotLoaded"},
    };
    for (const auto& [description, expected] : cases) {
        // A new asset for each case keeps an earlier answer from being reused.
        auto asset = variant(1);
        auto result = std::optional<HlsAsset::PrepareResult>();
        auto s = asset->createAssetPublisher(std::nullopt).sink([&](auto& r) { result = r; });
        // The load has to reach the backend first; until then lastAsset() wouldn't be the asset of
        // this case.
        runUntilIdle();
        ASSERT_TRUE(sim->lastAsset()->answer(description));
        // The result is read without running the queue again, so it must be delivered while the
        // answer is being given.
        EXPECT_EQ(describe(result), expected);
    }
    EXPECT_THAT(logLines(), ::testing::IsEmpty()) << "the asset logs under its own module";
}

TEST_F(HlsAssetTests, NoAnswerWithinTheTimeOutCancelsTheLoadingAndFailsWithTimeout) {
    auto asset = variant(2);
    std::optional<HlsAsset::PrepareResult> result;
    auto s = asset->createAssetPublisher(3.0).sink([&](auto& r) { result = r; });
    runUntilIdle();
    // Stops just short of the limit of 3.0: there is no result yet, and the asset is still
    // loading.
    advance(2.9);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(sim->lastAsset()->isLoading());
    // 2.9 + 0.2 = 3.1 passes the limit. The subscriber gets the timeout error, and the load in the
    // backend is cancelled too, so it doesn't run on unheard.
    advance(0.2);
    EXPECT_EQ(describe(result), "timeout");
    EXPECT_TRUE(sim->lastAsset()->wasCancelled());
}

TEST_F(HlsAssetTests, WithATimeOutTheResultArrivesOnALaterTurn) {
    scriptPlayable(variantUrl(0), 20);
    auto asset = variant(0);
    // The asset is prepared beforehand, so the second subscription has its result at hand and
    // nothing left to load.
    ASSERT_EQ(describe(prepare(asset)), "success 20.0");
    std::optional<HlsAsset::PrepareResult> result;
    auto s = asset->createAssetPublisher(1.0).sink([&](auto& r) { result = r; });
    // Even so, nothing arrives during the subscribing call. A caller that passes a timeout can
    // count on the result coming after `s` has been assigned.
    EXPECT_FALSE(result.has_value());
    runUntilIdle();
    EXPECT_EQ(describe(result), "success 20.0");
}

// An infinite duration is a valid success for a live stream and must not be treated as an error or
// replaced by a number.
TEST_F(HlsAssetTests, ALiveStreamHasAnInfiniteDuration) {
    scriptPlayable(variantUrl(0), INFINITY);
    auto result = prepare(variant(0));
    ASSERT_TRUE(result && result->isSuccess());
    EXPECT_TRUE(std::isinf(result->value().second));
}

TEST_F(HlsAssetTests, TheMasterLoaderAnswersItsSchemeOnlyWithTheWholeMaster) {
    // The loader is given the complete playlist bytes and the scheme it answers for.
    HlsAssetMasterResourseLoader loader(bytes("#EXTM3U\nx"), HlsAssetMasterResourseLoader::customScheme);
    auto resourceLoader = media::ResourceLoader::create();
    auto mine = media::LoadingRequest::create(url(customUrl()));
    EXPECT_TRUE(loader.shouldWaitForLoadingOfRequestedResource(*resourceLoader, mine));
    ASSERT_TRUE(mine->result().has_value());
    ASSERT_TRUE(mine->result()->isSuccess());
    EXPECT_EQ(mine->result()->value(), bytes("#EXTM3U\nx"));
    // A different path under the same scheme: the loader goes by the scheme and ignores the rest
    // of the URL.
    auto other = media::LoadingRequest::create(url(customUrl() + "/v1.m3u8"));
    EXPECT_TRUE(loader.shouldWaitForLoadingOfRequestedResource(*resourceLoader, other));
    EXPECT_EQ(other->result()->value(), bytes("#EXTM3U\nx")) << "every request in the scheme gets the same bytes";
    // This request is made without a place for data. It still has to be finished, or the player
    // would go on waiting for it.
    auto withoutData = media::LoadingRequest::create(url(customUrl()), false);
    EXPECT_TRUE(loader.shouldWaitForLoadingOfRequestedResource(*resourceLoader, withoutData));
    EXPECT_TRUE(withoutData->isFinished());
    // One URL has an ordinary scheme, the other the custom scheme in capitals. The comparison is
    // case-sensitive, so both are declined and left unfinished for somebody else to handle.
    for (auto declined : {masterUrl(), std::string("TECH.ZUVO.CUSTOM.SCHEME://127.0.0.1/m.m3u8")}) {
        auto request = media::LoadingRequest::create(url(declined));
        EXPECT_FALSE(loader.shouldWaitForLoadingOfRequestedResource(*resourceLoader, request)) << declined;
        EXPECT_FALSE(request->isFinished()) << declined;
    }
}

// Four records give four qualities: first the automatic one for the master playlist, then the
// three variants.
TEST_F(HlsAssetTests, TheFactoryMakesOneQualityPerRecordAndServesTheMasterFromMemory) {
    auto qualities = HlsAssetFactory::create(records());
    ASSERT_EQ(qualities.size(), 4u);
    std::set<std::string> ids;
    for (auto& q : qualities) ids.insert(q->id());
    EXPECT_EQ(ids.size(), 4u) << "fresh ids";
    EXPECT_TRUE(qualities[0]->isAutomatic());
    // Two addresses are kept apart here. The quality reports the real master URL, while the media
    // asset is opened with the custom scheme, which sends its request to the loader in memory.
    EXPECT_EQ(qualities[0]->hlsAsset()->url().absoluteString(), masterUrl());
    EXPECT_EQ(qualities[0]->hlsAsset()->asset()->url().absoluteString(), customUrl());
    auto loader = std::dynamic_pointer_cast<HlsAssetMasterResourseLoader>(qualities[0]->hlsAsset()->delegate());
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->data(), bytes("#EXTM3U\n"));
    // The loader must also be set as the delegate of the resource loader, for the scheme it
    // serves; holding it in the HLS asset alone would leave the requests unanswered.
    EXPECT_EQ(qualities[0]->hlsAsset()->asset()->resourceLoader()->delegate(), loader);
    EXPECT_EQ(qualities[0]->hlsAsset()->asset()->resourceLoader()->scheme(), "tech.zuvo.custom.scheme");
    for (int i = 0; i < 3; ++i) {
        // Variant i is quality i + 1, because place 0 belongs to the automatic quality.
        const auto& q = qualities[i + 1];
        EXPECT_EQ(q->hlsAsset()->asset()->url().absoluteString(), variantUrl(i));
        // A plain variant needs no loader: its asset is opened with the variant's own URL.
        EXPECT_EQ(q->hlsAsset()->delegate(), nullptr);
        EXPECT_EQ(q->bandwidth(), records()[i + 1].bandwidth);
        EXPECT_EQ(q->resolution(), records()[i + 1].resolution);
        EXPECT_EQ(q->hlsAsset()->asset()->contentType(), media::AssetContentType::hls);
    }
}

TEST_F(HlsAssetTests, AFixedQualityWithRenditionsReadsItsOneVariantMasterFromMemory) {
    // A master with one audio rendition and one variant. It is what ties the separate audio to the
    // fixed quality, which the variant's URL alone couldn't do.
    const auto master = bytes("#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"en\",URI=\"http://127.0.0.1/a.m3u8\"\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=1,AUDIO=\"a\"\n" + variantUrl(0) + "\n");
    // The record has the playlist type but also carries master bytes, and these make the factory
    // choose the loader in memory.
    auto qualities = HlsAssetFactory::create({{HlsQualityRecord::RecordType::playlist(url(variantUrl(0)), master), 1, {2, 2}}});
    ASSERT_EQ(qualities.size(), 1u);
    const auto& asset = *qualities[0]->hlsAsset();
    // Being served from a master doesn't make the quality automatic; that depends on the record's
    // type.
    EXPECT_FALSE(qualities[0]->isAutomatic());
    EXPECT_EQ(asset.url().absoluteString(), variantUrl(0)) << "logs and menus speak of the variant";
    // Just the scheme is replaced; host and path remain those of the variant.
    EXPECT_EQ(asset.asset()->url().absoluteString(), "tech.zuvo.custom.scheme://127.0.0.1/vod/v0/index.m3u8");
    auto loader = std::dynamic_pointer_cast<HlsAssetMasterResourseLoader>(asset.delegate());
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->data(), master);
}

}  // namespace
}  // namespace zuvo::test
