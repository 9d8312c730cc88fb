/*
 * Tests loading, fallback, quality switches and audio choice on a simulated player whose assets
 * answer as scripted and whose clock moves on demand. A load fetches the master playlist from the
 * test server, offers the qualities found in it and prepares them in turn until one delivers an
 * item. State changes are queued, so a test runs the loop until idle before it reads the
 * delegate's lines, the log or the current quality. An asset has to be scripted before its quality
 * is tried; one without a script stays pending until the test answers it or its time limit passes.
 */
#include "HlsTechTestSupport.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"
#include "Packages/Tech/ZuvoHlsTech/Stategy/LiveSeekStrategy.h"
#include "Packages/Tech/ZuvoHlsTech/Stategy/VodSeekStrategy.h"

#include <gmock/gmock.h>

namespace zuvo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using media::TimeControlStatus;

class ZuvoHlsTechLoadingTests : public HlsTechTest {
protected:
    std::string state() const { return tech->state().description(); }
};

TEST_F(ZuvoHlsTechLoadingTests, StartsIdleWithTheSessionVolumeAndNothingOffered) {
    // Set before the engine is created, because a new engine takes its volume from the session at
    // that point.
    sim->audioSession()->setOutputVolume(0.7f);
    auto fresh = ZuvoHlsTech::create();
    EXPECT_EQ(fresh->state(), TechState::idle());
    EXPECT_FLOAT_EQ(fresh->volume(), 0.7f);
    EXPECT_EQ(fresh->playbackRate(), TechPlaybackRate::normal);
    EXPECT_EQ(fresh->duration(), 0);
    EXPECT_EQ(fresh->cache().value(), 0);
    EXPECT_TRUE(fresh->qualities().empty());
    EXPECT_EQ(fresh->quality(), nullptr);
    EXPECT_EQ(fresh->layer()->player(), fresh->player());
    EXPECT_EQ(fresh->strategy(), nullptr);
}

// A change the player itself made (its status turning to playing) is reported without being
// handled; a command's change is handled first, so the player already plays at its report.
TEST_F(ZuvoHlsTechLoadingTests, AChangeIsReportedOnALaterTurnOnceAndHandledOnlyWithControl) {
    playReady();
    std::vector<float> ratesAtPlayingReports;
    delegate->onState = [&](const TechState& state) {
        if (state.is<TechState::Playing>()) ratesAtPlayingReports.push_back(tech->player()->rate());
    };
    // The player turns to playing with no command given, so the report finds the rate still at 0.
    // This gives the first entry of the list checked at the end.
    backend()->forceTimeControlStatus(TimeControlStatus::playing);
    runUntilIdle();
    EXPECT_EQ(tech->player()->rate(), 1) << "the rate follows on a later turn";
    delegate->lines.clear();
    tech->pause();
    tech->pause();
    // Commands only queue their change, so nothing is reported until the loop runs.
    EXPECT_THAT(delegate->lines, IsEmpty());
    runUntilIdle();
    EXPECT_THAT(delegate->only("state"), ElementsAre("state paused")) << "equal states are reported once";
    EXPECT_EQ(tech->player()->rate(), 0) << "with control `paused` pauses the player";
    // Lifts the forced status so that the play command works on the player's real one. This time
    // the change is handled before it is reported, which gives the second entry, 1.
    backend()->clearForcedTimeControlStatus();
    tech->play();
    runUntilIdle();
    EXPECT_THAT(ratesAtPlayingReports, ElementsAre(0.0f, 1.0f));
}

TEST_F(ZuvoHlsTechLoadingTests, AFailedMasterPlaylistIsAnErrorStateReportedOnce) {
    std::vector<std::string> completions;
    auto completion = [&](std::shared_ptr<ZuvoHlsTech> engine, std::optional<HlsError> error) {
        EXPECT_EQ(engine, tech);
        completions.push_back(error ? error->caseName() : "none");
    };
    // No master is scripted, so the server answers 404 both times. Each load completes and reports
    // its empty quality list, but the second error state equals the first and is not reported
    // again.
    for (int i = 0; i < 2; ++i) {
        bool done = false;
        tech->load(url(masterUrl()), true, {10000, 10000}, std::nullopt, [&](auto engine, std::optional<HlsError> error) {
            completion(engine, error);
            done = true;
        });
        ASSERT_TRUE(loop->runUntil([&] { return done; }, 30));
    }
    runUntilIdle();
    EXPECT_THAT(completions, ElementsAre("http", "http"));
    EXPECT_THAT(delegate->only("qualities"), ElementsAre("qualities 0", "qualities 0"));
    EXPECT_THAT(delegate->only("state"), ElementsAre("state error(TechError.assetStatus)"));
    ASSERT_TRUE(tech->state().isError());
    // The state wraps the loader's error in an asset status error, so a host can still reach the
    // original cause.
    auto carried = tech->state().get<TechState::Error>()->error.get<TechError::AssetStatus>()->error;
    EXPECT_EQ(carried->description(), "HlsError.http");
    EXPECT_THAT(logLines(), Contains("AssetLoader.error.http PLAYLIST " + masterUrl() + " 404 Not Found"));
}

TEST_F(ZuvoHlsTechLoadingTests, TheErrorLineNamesTheComponentTheUrlAndTheKind) {
    // The status is printed only when its text is there too: 403 without a text gives "unknown
    // unknown". Errors that are neither HTTP nor parsing share the common line, with TIMEOUT for a
    // timeout and EXCEPTION for an item that cannot be played.
    const std::pair<HlsError, std::string> cases[] = {
        {HlsError::http(500, "Internal Server Error"), "AssetLoader.error.http TRACK U 500 Internal Server Error"},
        {HlsError::http(std::nullopt, std::nullopt), "AssetLoader.error.http TRACK U unknown unknown"},
        {HlsError::http(403, std::nullopt), "AssetLoader.error.http TRACK U unknown unknown"},
        {HlsError::parsingFailed(makeError(HlsError::emptyResponseData())),
         "AssetLoader.error.parsing TRACK U PARSING HlsError.emptyResponseData"},
        {HlsError::parsingFailed(), "AssetLoader.error.parsing TRACK U PARSING unknown"},
        {HlsError::timeout(), "AssetLoader.error.common TRACK U TIMEOUT"},
        {HlsError::assetNotPlayable(), "AssetLoader.error.common TRACK U EXCEPTION"},
    };
    for (const auto& [error, line] : cases) {
        ZuvoHlsTech::handleLoaderError(error, url(variantUrl(1)), ZuvoHlsTech::ErrorInfo::Component::track);
    }
    std::vector<std::string> expected;
    for (const auto& [error, line] : cases) {
        auto text = line;
        // U stands for the address. The match includes the space before it, so the replacement
        // puts that space back.
        text.replace(text.find(" U"), 2, " " + variantUrl(1));
        expected.push_back(text);
    }
    EXPECT_EQ(logLines(), expected);
}

// The content loader never answers with no records: a master without variants fails the load.
TEST_F(ZuvoHlsTechLoadingTests, AMasterWithoutVariantsOffersNothingAndLoadsNoItem) {
    auto outcome = loadMaster("#EXTM3U\n#EXT-X-INDEPENDENT-SEGMENTS\n");
    runUntilIdle();
    // The outcome is the load's error, so a value here means that the load failed although the
    // playlist itself was downloaded.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(tech->state().isError()) << tech->state().description();
    EXPECT_TRUE(tech->qualities().empty());
    EXPECT_EQ(tech->player()->currentItem(), nullptr);
    EXPECT_THAT(delegate->only("qualities"), ElementsAre("qualities 0"));
}

TEST_F(ZuvoHlsTechLoadingTests, TheRecordsAreOfferedAndTheFirstIsLoadedWithoutAWish) {
    scriptPlayable(customUrl(), 60);
    offer(std::nullopt, true, 5);
    EXPECT_EQ(tech->trackTimeout(), 5.0);
    // The automatic quality comes first, followed by the three variants of the master.
    ASSERT_EQ(tech->qualities().size(), 4u);
    // The iterator is what the fallback walks along, so it has to exist as soon as the qualities
    // are offered.
    ASSERT_TRUE(tech->qualityIterator().has_value());
    runUntilIdle();
    auto automatic = tech->availableQualities()[0];
    // The order matters to a host: the list comes before the state that names one of its entries,
    // and the current quality is reported only once its item has been delivered.
    EXPECT_EQ(delegate->lines, (std::vector<std::string>{"qualities 4", "state loading(" + automatic->id() + ")",
                                                         "quality " + automatic->id(), "volume 1.0"}))
        << "the new item's observers pass the session's output volume on";
    EXPECT_EQ(tech->quality(), automatic);
    EXPECT_EQ(tech->player()->currentItem()->asset()->url().absoluteString(), customUrl());
    // The finite length of 60 selects the strategy for recorded streams; an infinite one selects
    // the live strategy.
    EXPECT_NE(std::dynamic_pointer_cast<VodSeekStrategy>(tech->strategy()), nullptr);
    EXPECT_EQ(tech->player()->actionAtItemEnd(), media::ActionAtItemEnd::pause);
    // The log names the automatic quality by the master's real address, although the player loads
    // it through the in-memory one.
    EXPECT_THAT(logLines(), ElementsAre("ZuvoTech.hls.masterplaylist.load.start " + masterUrl(),
                                        "ZuvoTech.hls.masterplaylist.load.end " + masterUrl(),
                                        "ZuvoTech.download.start " + masterUrl(), "ZuvoTech.download.end " + masterUrl()));
}

TEST_F(ZuvoHlsTechLoadingTests, AWishStartsAtTheNearestQuality) {
    scriptPlayable(variantUrl(1), 60);
    // The variant of 640x360 at 800000 is nearest: it is 60 pixels narrower and 200000 below the
    // wish, while the next one up, 1280x720 at 1600000, is 580 pixels wider and 600000 above.
    offer(HlsQualityWish{{700, 400}, 1000000});
    runUntilIdle();
    EXPECT_EQ(tech->quality(), qualityAt(variantUrl(1)));
    // The automatic quality is not touched on the way, so a wish costs no extra preparation.
    EXPECT_THAT(loadedAssets(), ElementsAre(variantUrl(1)));
}

TEST_F(ZuvoHlsTechLoadingTests, TheItemIsReadyWithItsRoundedDurationAndActivatesTheSession) {
    scriptPlayable(customUrl(), 59.6);
    offer();
    runUntilIdle();
    // The asset has answered and the item is set, but that alone is not enough to leave loading.
    EXPECT_EQ(tech->state(), TechState::loading(nullptr));
    // Ready needs two things: an item that is ready and a buffer likely to keep up. Here the first
    // comes without the second, and the duration of 59.6 is rounded to 60 once both hold.
    backend()->makeItemReady(59.6, false);
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::loading(nullptr)) << "not yet likely to keep up";
    backend()->setLikelyToKeepUp(true);
    runUntilIdle();
    EXPECT_THAT(delegate->only("state"), Contains("state ready(60.0)"));
    EXPECT_EQ(tech->duration(), 60);
    // The audio session is taken when the item becomes ready; an engine released before that point
    // makes neither of these calls.
    EXPECT_THAT(sim->simulatedAudioSession()->calls(), ElementsAre("setActive(true)", "setCategory(playback)"));
}

TEST_F(ZuvoHlsTechLoadingTests, WithoutReducedStallingTheItemBuffersHalfASecondAndLiveUsesTheNetworkWhilePaused) {
    scriptPlayable(customUrl(), 60);
    // The second argument turns off the reduced stalling, which shortens the forward buffer and
    // stops the player from waiting for more data before it starts.
    offer(std::nullopt, false);
    runUntilIdle();
    auto item = tech->player()->currentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->preferredForwardBufferDuration(), 0.5);
    EXPECT_TRUE(item->canUseNetworkResourcesForLiveStreamingWhilePaused());
    EXPECT_FALSE(backend()->waitsToMinimizeStalling());
}

TEST_F(ZuvoHlsTechLoadingTests, TheItemGivesAStalledDownloadTheTrackTimeOut) {
    // Two different limits show that the value is passed on to the item and is not a fixed
    // default.
    for (double trackTimeout : {3.0, 20.0}) {
        scriptPlayable(customUrl(), 60);
        offer(std::nullopt, true, trackTimeout);
        runUntilIdle();
        auto item = tech->player()->currentItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->downloadStallTimeout(), trackTimeout);
    }
}

TEST_F(ZuvoHlsTechLoadingTests, ALiveQualityGetsTheLiveStrategyAndAReadyStateWithoutDuration) {
    // An infinite duration is what marks a stream as live. It chooses the seek strategy and leaves
    // the ready state without a duration, reported as 0.
    scriptPlayable(customUrl(), INFINITY);
    offer();
    runUntilIdle();
    EXPECT_NE(std::dynamic_pointer_cast<LiveSeekStrategy>(tech->strategy()), nullptr);
    backend()->makeItemReady(INFINITY);
    runUntilIdle();
    EXPECT_THAT(delegate->only("state"), Contains("state ready(nil)"));
    EXPECT_EQ(tech->duration(), 0);
}

TEST_F(ZuvoHlsTechLoadingTests, TheFallBackWalksTheQualitiesUntilOnePlays) {
    // Without a wish the walk starts at the automatic quality and goes on to the variants in their
    // order, so two failures lead to the second variant.
    scriptFailure(customUrl(), 404);
    scriptFailure(variantUrl(0), 500);
    scriptPlayable(variantUrl(1), 60);
    offer();
    runUntilIdle();
    EXPECT_THAT(loadedAssets(), ElementsAre(customUrl(), variantUrl(0), variantUrl(1)));
    EXPECT_EQ(tech->quality(), qualityAt(variantUrl(1)));
    // The whole walk counts as one download: it starts with the quality tried first and ends with
    // the one that played, with an error line for each failure between them.
    EXPECT_THAT(logLines(), ElementsAre("ZuvoTech.hls.masterplaylist.load.start " + masterUrl(),
                                        "ZuvoTech.hls.masterplaylist.load.end " + masterUrl(),
                                        "ZuvoTech.download.start " + masterUrl(),
                                        "AssetLoader.error.http TRACK " + masterUrl() + " 404 Not Found",
                                        "AssetLoader.error.http TRACK " + variantUrl(0) + " 500 Internal Server Error",
                                        "ZuvoTech.download.end " + variantUrl(1)));
}

TEST_F(ZuvoHlsTechLoadingTests, WhenEveryQualityFailsTheEngineEndsInAllQualitiesEndedWithError) {
    scriptFailure(customUrl(), 404);
    for (int i = 0; i < 3; ++i) scriptFailure(variantUrl(i), 404);
    offer(HlsQualityWish{{640, 360}, 800000});
    runUntilIdle();
    std::vector<std::string> tried;
    // Keeps the loader's error lines only, which leaves the order in which the qualities were
    // tried.
    for (auto& line : logLines()) {
        if (line.rfind("AssetLoader", 0) == 0) tried.push_back(line);
    }
    auto failure = [](const std::string& u) { return "AssetLoader.error.http TRACK " + u + " 404 Not Found"; };
    EXPECT_THAT(tried, ElementsAre(failure(variantUrl(1)), failure(variantUrl(0)), failure(variantUrl(2))))
        << "the wish first, then down, then past the dropped automatic quality up";
    // The automatic asset is scripted to fail, yet it is never asked for, because it was dropped
    // from the walk.
    EXPECT_FALSE(assetAt(customUrl())->loadCount());
    EXPECT_EQ(tech->state(), TechState::error(TechError::allQualitiesEndedWithError()));
    EXPECT_THAT(logLines(), Contains("ZuvoTech.qualities.error"));
    // No item was delivered, so no quality is current after the last failure.
    EXPECT_EQ(tech->quality(), nullptr);
}

TEST_F(ZuvoHlsTechLoadingTests, AQualityThatTakesLongerThanTheTrackTimeOutFallsBack) {
    // Only the variant is scripted. The automatic quality that is tried first stays pending, so
    // the limit of 4 has to end it.
    scriptPlayable(variantUrl(0), 60);
    offer(std::nullopt, true, 4);
    runUntilIdle();
    // At 3.9 the limit has not passed and nothing is current. The further 0.2 makes 4.1, and the
    // engine moves on to the variant.
    advance(3.9);
    EXPECT_EQ(tech->quality(), nullptr);
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(tech->quality(), qualityAt(variantUrl(0)));
    EXPECT_THAT(logLines(), Contains("AssetLoader.error.common TRACK " + masterUrl() + " TIMEOUT"));
}

TEST_F(ZuvoHlsTechLoadingTests, OfTwoSwitchesInFlightTheFirstToDeliverWins) {
    playReady();
    auto v0 = qualityAt(variantUrl(0)), v2 = qualityAt(variantUrl(2));
    // The second selection does not cancel the first: both assets are loading at once, as the
    // check below requires.
    EXPECT_FALSE(tech->select(v0).has_value());
    EXPECT_FALSE(tech->select(v2).has_value());
    EXPECT_EQ(tech->player()->rate(), 0) << "selection pauses the player";
    runUntilIdle();
    auto* slow = assetAt(variantUrl(0));
    auto* fast = assetAt(variantUrl(2));
    ASSERT_TRUE(slow && fast && slow->isLoading() && fast->isLoading());
    delegate->lines.clear();
    fast->answer(media::SimulatedBackend::playableDescription(60));
    runUntilIdle();
    // The late answer comes after a quality has been installed. It must change neither the item
    // nor the current quality.
    slow->answer(media::SimulatedBackend::playableDescription(60));
    runUntilIdle();
    EXPECT_EQ(tech->quality(), v2);
    EXPECT_EQ(tech->player()->currentItem()->asset()->url().absoluteString(), variantUrl(2));
    EXPECT_THAT(delegate->only("quality"), ElementsAre("quality " + v2->id())) << "the other is dropped without a result";
}

TEST_F(ZuvoHlsTechLoadingTests, SelectingAQualityNotOfferedChangesNothing) {
    playReady();
    auto stranger = std::make_shared<HlsTechQuality>("not-offered", Size{1, 1}, 1, nullptr);
    // A quality counts as offered only if it is in the engine's own list. Null is refused with the
    // same error, and the state stays as it was.
    EXPECT_EQ(tech->select(stranger), TechError::qualityNotExists());
    EXPECT_EQ(tech->select(nullptr), TechError::qualityNotExists());
    runUntilIdle();
    EXPECT_EQ(tech->state().description(), "ready(60.0)");
}

TEST_F(ZuvoHlsTechLoadingTests, QualityChangesAreLoggedByWhetherASideIsAutomatic) {
    playReady();
    auto automatic = tech->availableQualities()[0];
    auto v1 = qualityAt(variantUrl(1)), v2 = qualityAt(variantUrl(2));
    // The order gives one change of each kind: from automatic to a variant, between two variants,
    // and back to automatic.
    for (auto& q : {v1, v2, automatic}) {
        scriptPlayable(q->hlsAsset()->asset()->url().absoluteString(), 60);
        ASSERT_FALSE(tech->select(q).has_value());
        runUntilIdle();
        auto* asset = assetAt(q->hlsAsset()->asset()->url().absoluteString());
        // An asset that existed before the script was set may still be waiting, so it is answered
        // by hand. One that has already answered is left alone.
        if (asset && asset->isLoading()) asset->answer(media::SimulatedBackend::playableDescription(60));
        runUntilIdle();
        ASSERT_EQ(tech->quality(), q);
    }
    std::vector<std::string> info;
    for (auto& line : logLines()) {
        if (line.rfind("ZuvoTech.quality.changed.info", 0) == 0) info.push_back(line);
    }
    // Only the sides that are variants are printed with size and bandwidth. An automatic side has
    // no fixed size and appears just as fromAuto or toAuto.
    EXPECT_THAT(info, ElementsAre("ZuvoTech.quality.changed.info.fromAuto (640.0, 360.0) 800000",
                                  "ZuvoTech.quality.changed.info (640.0, 360.0) 800000 (1280.0, 720.0) 1600000",
                                  "ZuvoTech.quality.changed.info.toAuto (1280.0, 720.0) 1600000"));
    EXPECT_THAT(logLines(), Contains("ZuvoTech.quality.changed.debug " + automatic->description() + " " + v1->description()));
}

TEST_F(ZuvoHlsTechLoadingTests, AReleasedEngineDropsLatePreparationsAndDeactivatesTheSession) {
    offer();
    runUntilIdle();
    auto* pending = assetAt(customUrl());
    ASSERT_TRUE(pending->isLoading());
    auto before = delegate->lines;
    // The weak pointer proves that the pending preparation does not hold the engine: dropping the
    // test's own reference is enough to destroy it.
    std::weak_ptr<ZuvoHlsTech> weak = tech;
    tech.reset();
    EXPECT_TRUE(weak.expired());
    // The answer reaches an asset whose engine is gone, and it must not lead to a report to the
    // delegate.
    pending->answer(media::SimulatedBackend::playableDescription(60));
    runUntilIdle();
    EXPECT_EQ(delegate->lines, before);
    // The item never became ready, so the session was never activated and the release's own call
    // is the only one.
    EXPECT_THAT(sim->simulatedAudioSession()->calls(), ElementsAre("setActive(false,notifyOthersOnDeactivation)"));
}

TEST_F(ZuvoHlsTechLoadingTests, ASwitchQueuedBeforeTheReleaseIsCancelled) {
    playReady();
    // The host lets the engine go as the switch's loading is reported, before its next step.
    delegate->onState = [&](const TechState& state) {
        // Destroys the engine from inside its own report, so the code that sends the report must
        // not rely on the engine still being there afterwards.
        if (state.is<TechState::Loading>()) tech.reset();
    };
    ASSERT_FALSE(tech->select(qualityAt(variantUrl(1))).has_value());
    runUntilIdle();
    EXPECT_EQ(tech, nullptr);
    EXPECT_THAT(logLines(), Contains("ZuvoTech.download.cancel " + variantUrl(1)));
    // The asset was created for the selected quality, but its loading belongs to the step that was
    // cancelled.
    EXPECT_EQ(assetAt(variantUrl(1))->loadCount(), 0) << "the switch never prepared its quality";
}

}  // namespace
}  // namespace zuvo::test

namespace zuvo::test {
namespace {

class ZuvoHlsTechOneQualityTests : public HlsTechTest {};

TEST_F(ZuvoHlsTechOneQualityTests, AMediaPlaylistPlaysAsItsOneQualityAndOtherParsingFailuresStayErrors) {
    const std::string media = server.url("/live/index.m3u8");
    // The playlist lists a segment and no variants, so it is a media playlist and not a master.
    // The parser's refusal of it as a master is turned into a single quality.
    server.answer("/live/index.m3u8", HttpTestServer::Answer::ok("#EXTM3U\n#EXT-X-TARGETDURATION:6\n#EXTINF:6,\nseg0.ts\n",
                                                                 "application/vnd.apple.mpegurl"));
    scriptPlayable(media, 30);
    std::vector<std::string> completions;
    auto completion = [&](std::optional<HlsError> error) { completions.push_back(error ? error->caseName() : "none"); };
    // The helper returns the load's error, so "none" records a load that succeeded.
    completion(load(std::nullopt, true, 10, "/live/index.m3u8"));
    runUntilIdle();
    ASSERT_EQ(tech->availableQualities().size(), 1u);
    EXPECT_EQ(tech->quality(), tech->availableQualities().front());
    EXPECT_THAT(loadedAssets(), ElementsAre(media)) << "the playlist itself, not through memory";
    backend()->makeItemReady(30);
    runUntilIdle();
    EXPECT_EQ(tech->state(), TechState::ready(30.0));
    EXPECT_THAT(logLines(), Contains("ZuvoTech.hls.mediaplaylist.direct " + media));

    // This body lacks even the playlist header, so there is no single quality to fall back on. The
    // failure replaces the ready state left by the first load.
    completion(loadMaster("<html>not a playlist</html>"));
    runUntilIdle();
    EXPECT_TRUE(tech->state().isError()) << "a body that is no playlist at all";
    EXPECT_THAT(completions, ElementsAre("none", "parsingFailed"));
}

TEST_F(ZuvoHlsTechOneQualityTests, AVariantThatFailsLeavesTheAutomaticMasterForTheRestOfTheItem) {
    const std::string master = "#EXTM3U\n"
                               "#EXT-X-STREAM-INF:BANDWIDTH=400000\n" + variantUrl(0) + "\n"
                               "#EXT-X-STREAM-INF:BANDWIDTH=800000\n" + variantUrl(1) + "\n";
    // The wish below points at this variant, so it fails first and the engine steps down to the
    // one at 400000.
    scriptFailure(variantUrl(1), 404);
    scriptPlayable(variantUrl(0), 60);
    ASSERT_FALSE(loadMaster(master, HlsQualityWish{{640, 360}, 800000}).has_value());
    runUntilIdle();
    ASSERT_EQ(tech->quality(), qualityAt(variantUrl(0))) << "fell back one down";
    // The automatic quality's asset reads its playlist from this delegate, so its data is exactly
    // what the player would get on a later switch to automatic.
    auto automatic = std::dynamic_pointer_cast<HlsAssetMasterResourseLoader>(
        tech->availableQualities().front()->hlsAsset()->delegate());
    ASSERT_NE(automatic, nullptr);
    const auto served = automatic->data();
    // The failed variant is gone together with its attribute line, so the player cannot choose it
    // again by itself.
    EXPECT_EQ(std::string(served.begin(), served.end()),
              "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=400000\n" + variantUrl(0) + "\n");
}

TEST_F(ZuvoHlsTechOneQualityTests, TheAudioRenditionsOfTheQualityAreListedAndASwitchReloadsIt) {
    // English is listed in two groups with the same name and language, and the variant uses group
    // "a" only. The list offered to the host must therefore hold two tracks and not three.
    const std::string master =
        "#EXTM3U\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"http://127.0.0.1/en.m3u8\"\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"b\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"http://127.0.0.1/en2.m3u8\"\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"Русский\",LANGUAGE=\"ru\",URI=\"http://127.0.0.1/ru.m3u8\"\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=400000,AUDIO=\"a\"\n" + variantUrl(0) + "\n";
    // The address the player loads here is the variant's path under the custom scheme, so the
    // script has to be set for this one and not for the variant's HTTP address.
    const std::string custom = "tech.zuvo.custom.scheme://127.0.0.1/vod/v0/index.m3u8";
    scriptPlayable(custom, 60);
    ASSERT_FALSE(loadMaster(master).has_value());
    runUntilIdle();
    backend()->makeItemReady(60);
    runUntilIdle();
    // A track's id is its language and name joined by a colon, and the rendition marked as default
    // is the current one at first.
    const std::vector<TechAudioTrack> before{{"en:English", "English", "en", true}, {"ru:Русский", "Русский", "ru", false}};
    EXPECT_EQ(tech->audioTracks(), before) << "one entry per name and language";
    // An id that is not in the list is refused before anything is reloaded.
    EXPECT_EQ(tech->selectAudioTrack("de:Deutsch"), TechAudioSwitch::notOffered);
    // Kept so that the item can be compared by identity, since the reloaded one has the same
    // address.
    const auto item = tech->player()->currentItem();
    ASSERT_EQ(tech->selectAudioTrack("ru:Русский"), TechAudioSwitch::reloading) << "this backend cannot in place";
    runUntilIdle();
    EXPECT_TRUE(tech->state().is<TechState::Loading>());
    EXPECT_NE(tech->player()->currentItem(), item) << "the quality is read anew";
    // The choice shows in the list at once, while the reloaded item is still loading.
    EXPECT_EQ(tech->audioTracks()[1], (TechAudioTrack{"ru:Русский", "Русский", "ru", true}));
    EXPECT_FALSE(tech->audioTracks()[0].isCurrent);
    EXPECT_THAT(logLines(), Contains("ZuvoTech.audio.changed Русский ru"));

    backend()->makeItemReady(60);
    runUntilIdle();
    // From here on the backend can change the audio itself, so the same call takes the other path.
    backend()->switchesAudioInPlace = true;
    // Clears the calls made by the reload, so that the audio change is the only one left to
    // compare.
    backend()->clearCalls();
    const auto reloaded = tech->player()->currentItem();
    EXPECT_EQ(tech->selectAudioTrack("en:English"), TechAudioSwitch::inPlace);
    runUntilIdle();
    EXPECT_EQ(tech->player()->currentItem(), reloaded) << "in place: the item stays";
    // The state never goes back to loading. The comparison holds although the item has a duration
    // of 60.
    EXPECT_EQ(tech->state(), TechState::ready(std::nullopt));
    EXPECT_EQ(backend()->calls(), std::vector<std::string>{"selectAudio(en,English)"});
    EXPECT_TRUE(tech->audioTracks()[0].isCurrent) << "the master keeps the choice for later loads";
}

}  // namespace
}  // namespace zuvo::test
