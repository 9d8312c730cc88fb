/*
 * Plays a master with three variants on the simulated backend and reports failed requests while
 * the item itself shows no error. A failed variant is expected to leave the automatic quality's
 * master, be logged once and make the engine load a new item. The tests drive this by hand: they
 * report the failure, run the queue until idle, then make the new item ready. What is served is
 * read back from the asset's loader and compared as exact text.
 */
#include "HlsTechTestSupport.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"

#include <gmock/gmock.h>

namespace zuvo::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

/// The engine on the simulated backend when the playing item reports a request that failed
/// (the pipeline goes on without an error of its own).
class ZuvoHlsTechFailedVariantTests : public HlsTechTest {
protected:
    // The index picks the resolution and doubles the bandwidth, giving 400000, 800000 and 1600000,
    // so it must be 0, 1 or 2.
    static std::string variantLines(const std::vector<int>& variants) {
        const char* const resolutions[] = {"320x180", "640x360", "1280x720"};
        std::string text;
        for (int i : variants) {
            text += "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string(400000 << i) + ",RESOLUTION=" + resolutions[i] +
                    "\n" + variantUrl(i) + "\n";
        }
        return text;
    }
    static std::string master(const std::vector<int>& variants) { return "#EXTM3U\n" + variantLines(variants); }

    /// Starts the stream with the automatic quality serving `master({0, 1, 2})`, or the fixed
    /// quality at `fixed`; ready at 60 s unless `ready` is false.
    void start(std::optional<std::string> fixed, bool ready) {
        // The URLs are scripted before the master loads, so that the backend can answer for the
        // automatic quality and for each fixed one.
        scriptPlayable(customUrl(), 60);
        for (int i = 0; i < 3; ++i) scriptPlayable(variantUrl(i), 60);
        ASSERT_FALSE(loadMaster(master({0, 1, 2})).has_value());
        runUntilIdle();
        if (fixed) {
            ASSERT_FALSE(tech->select(qualityAt(*fixed)).has_value());
            runUntilIdle();
        }
        // Leaves the item loading, for the tests in which the failure arrives before playback is
        // ready.
        if (!ready) return;
        backend()->makeItemReady(60);
        runUntilIdle();
        tech->play();
        runUntilIdle();
        ASSERT_EQ(tech->state(), TechState::playing());
    }
    // Relies on the automatic quality being the first one available, and reads the master that its
    // asset's delegate holds at this moment.
    std::string served() const {
        auto automatic = std::dynamic_pointer_cast<HlsAssetMasterResourseLoader>(
            tech->availableQualities().front()->hlsAsset()->delegate());
        const auto data = automatic->data();
        return {data.begin(), data.end()};
    }
    // Counts over the whole log, which goes on growing within a test, so a caller with several
    // cases compares with an earlier count.
    std::size_t leftOutLines() const {
        auto lines = logLines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const auto& l) { return l.rfind("ZuvoTech.hls.variant.leftOut", 0) == 0; });
    }
};

TEST_F(ZuvoHlsTechFailedVariantTests, AFailedVariantLeavesTheAutomaticMasterAndTheQualityReloadsWhereItPlays) {
    struct Case {
        const char* name;
        /// The fixed quality playing instead of the automatic one.
        std::optional<std::string> fixed;
        /// Reported while the item still loads.
        bool beforeReady;
        std::string uri;
        int status;
        std::vector<int> servedAfter;
        bool reloads;
    };
    // A reload needs both a failed URI that is one of the variants and the automatic quality
    // playing. The last three cases each miss one of these and must leave the master and the item
    // as they were.
    const Case cases[] = {
        {"404 of the top variant", std::nullopt, false, variantUrl(2), 404, {0, 1}, true},
        {"503 of the bottom variant", std::nullopt, false, variantUrl(0), 503, {1, 2}, true},
        {"while the item still loads", std::nullopt, true, variantUrl(1), 404, {0, 2}, true},
        {"a segment, not a variant", std::nullopt, false, "http://127.0.0.1/vod/v2/seg003.ts", 404, {0, 1, 2}, false},
        {"the master's own URL", std::nullopt, false, masterUrl(), 404, {0, 1, 2}, false},
        {"a fixed quality plays", variantUrl(1), false, variantUrl(2), 404, {0, 1, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case, since a variant that has left the master would be missing
        // in the next one. The delegate is shared, so its lines are cleared once the start is
        // done.
        tech = ZuvoHlsTech::create();
        tech->setDelegate(delegate);
        const auto linesBefore = leftOutLines();
        start(c.fixed, !c.beforeReady);
        auto item = tech->player()->currentItem();
        ASSERT_NE(item, nullptr);
        delegate->lines.clear();

        backend()->failRequest(c.uri, c.status);
        runUntilIdle();
        EXPECT_EQ(served(), master(c.servedAfter));
        // The quality stays the same, so the reload shows in the identity of the item.
        EXPECT_EQ(tech->player()->currentItem() != item, c.reloads) << "a new item of the same quality";
        EXPECT_EQ(leftOutLines() - linesBefore, c.reloads ? 1u : 0u);
        if (c.reloads) {
            EXPECT_THAT(logLines(), Contains("ZuvoTech.hls.variant.leftOut " + c.uri + " " + std::to_string(c.status)));
            // The delegate resumes a playing item; a loading one keeps the start it had.
            EXPECT_EQ(delegate->only("reload").size(), c.beforeReady ? 0u : 1u);
            EXPECT_TRUE(tech->state().is<TechState::Loading>()) << tech->state().description();
            EXPECT_TRUE(tech->selectedQuality()->isAutomatic());
            // The new item has to report its own readiness; until then the engine stays in the
            // loading state checked above.
            backend()->makeItemReady(60);
            runUntilIdle();
            EXPECT_EQ(tech->state(), TechState::ready(60.0));
        } else {
            EXPECT_TRUE(delegate->only("reload").empty());
            EXPECT_FALSE(tech->state().is<TechState::Loading>()) << tech->state().description();
        }
    }
}

// Variant 2 leaves, its second failure changes nothing, 0 leaves, and 1 stays although it fails,
// because the master would be empty without it. Four failures thus give two reloads and two log
// lines.
TEST_F(ZuvoHlsTechFailedVariantTests, EachVariantLeavesOnceAndTheLastOneStays) {
    start(std::nullopt, true);
    for (int failed : {2, 2, 0, 1}) {
        backend()->failRequest(variantUrl(failed), 404);
        runUntilIdle();
        // Only a failure that caused a reload leaves the engine loading. Its new item is made
        // ready so that the next failure meets a ready one.
        if (tech->state().is<TechState::Loading>()) {
            backend()->makeItemReady(60);
            runUntilIdle();
        }
    }
    EXPECT_EQ(served(), master({1})) << "the last variant is left for the pipeline to fail on";
    EXPECT_EQ(leftOutLines(), 2u) << "logged once per variant";
    EXPECT_EQ(delegate->only("reload").size(), 2u);
    // The automatic quality and the three fixed ones: leaving the master does not take a variant
    // off the list.
    EXPECT_EQ(tech->availableQualities().size(), 4u) << "the quality list keeps its entries";
}

TEST_F(ZuvoHlsTechFailedVariantTests, TheReplacedItemsReadinessIsNotTheReloads) {
    start(std::nullopt, false);
    auto replaced = tech->player()->currentItem();
    // The queue is deliberately not run here, so that the old item's readiness below arrives while
    // the reload is still under way.
    backend()->failRequest(variantUrl(2), 404);
    // The replaced item turns ready in the same turn, before the reload has its new item.
    replaced->platform().setStatus(media::PlayerItemStatus::readyToPlay);
    replaced->platform().setPlaybackLikelyToKeepUp(true);
    runUntilIdle();
    ASSERT_NE(tech->player()->currentItem(), replaced);
    EXPECT_TRUE(tech->state().is<TechState::Loading>()) << tech->state().description();
    // The new item has not reported anything, so a "ready" line could only have come from the
    // replaced one.
    EXPECT_THAT(delegate->lines, Not(Contains(HasSubstr("ready"))));
}

}  // namespace
}  // namespace zuvo::test
