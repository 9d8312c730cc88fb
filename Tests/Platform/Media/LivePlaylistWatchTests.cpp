/*
 * Plays timelines of window moves and of a buffer running dry or refilling to a LivePlaylistWatch,
 * and checks whether, when and with what standstill it reports the playlist stale. Time is
 * virtual, so minutes pass at once and deadlines can be compared exactly. Each timeline goes to a
 * new watch and is followed by a long silence in which a pending deadline can expire.
 */
#include "Platform/Media/Gst/LivePlaylistWatch.h"

#include "Support/VirtualTimeTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zuvo::media::gst {
namespace {

/// What the pipeline shows at a moment: the window's end, or the buffer running dry or refilling.
struct Step {
    double at;
    enum Kind { window, dry, refilled } kind;
    double windowEnd = 0;
};

Step windowAt(double at, double end) { return {at, Step::window, end}; }
Step dryAt(double at) { return {at, Step::dry}; }
Step refilledAt(double at) { return {at, Step::refilled}; }

struct Case {
    const char* name;
    std::vector<Step> steps;
    /// When the watch reports the playlist stale, and how long it had stood still then.
    std::optional<double> staleAt;
    // Counted from the last change of the window, not from the buffer running dry, so it can
    // exceed the time spent waiting.
    double unchanged = 0;
};

class LivePlaylistWatchTests : public test::VirtualTimeTest {
protected:
    struct Outcome {
        int reports = 0;
        std::optional<double> at;
        double unchanged = 0;
    };

    Outcome play(const std::vector<Step>& steps) {
        Outcome outcome;
        LivePlaylistWatch watch([&](double unchanged, double) {
            ++outcome.reports;
            outcome.at = now();
            outcome.unchanged = unchanged;
        });
        double start = now();
        for (const auto& step : steps) {
            // Steps are timed from the start of the timeline and advance() takes a difference, so
            // the steps of a case must be in ascending order.
            advance(start + step.at - now());
            if (step.kind == Step::window) watch.observeWindowEnd(start + step.windowEnd);
            if (step.kind != Step::window) watch.observeBufferDry(step.kind == Step::dry);
        }
        // Well past the latest deadline in the table, 37 s, so a case that expects no report has
        // had the time to produce one.
        advance(300);
        if (outcome.at) *outcome.at -= start;
        return outcome;
    }
};

TEST_F(LivePlaylistWatchTests, ReportsAPlaylistUnchangedForThreeAndAHalfTargetDurationsOnceTheBufferRanDry) {
    // The report is due 3.5 target durations after the later of the last change and the buffer
    // running dry. The target duration is the longest forward move seen, or 6 s before the first.
    // In the first case the move is 2 s and the buffer runs dry at 5, so 5 + 7 = 12, with the
    // window unchanged since 2: 10 s. With no move, 1 + 21 = 22.
    const Case cases[] = {
        {"frozen after one 2 s move, dry at 5 s", {windowAt(0, 10), windowAt(2, 12), dryAt(5)}, 12, 10},
        {"resumes in time and refills", {windowAt(0, 10), windowAt(2, 12), dryAt(5), windowAt(11, 14), refilledAt(11.5)},
         std::nullopt},
        {"resumes in time but stays dry: counts from the change", {windowAt(0, 10), windowAt(2, 12), dryAt(5), windowAt(11, 14)},
         18, 7},
        {"unchanged for long, never dry", {windowAt(0, 10), windowAt(2, 12)}, std::nullopt},
        {"dry with no live window", {dryAt(1)}, std::nullopt},
        {"unchanged long before running dry: counts from the dry", {windowAt(0, 10), windowAt(2, 12), dryAt(30)}, 37, 35},
        {"never moved: a 6 s target duration assumed", {windowAt(0, 10), dryAt(1)}, 22, 22},
        {"refilled, then dry again: counts from the second", {windowAt(0, 10), windowAt(2, 12), dryAt(5), refilledAt(8), dryAt(9)},
         16, 14},
        {"moved back (another variant): a change that measures nothing",
         {windowAt(0, 10), windowAt(2, 12), windowAt(3, 5), dryAt(4)}, 11, 8},
        {"two segments in one move: the longest move counts", {windowAt(0, 10), windowAt(2, 12), windowAt(4, 16), dryAt(5)}, 19, 15},
        {"moves below a millisecond are none", {windowAt(0, 10), windowAt(2, 12), dryAt(3), windowAt(4, 12.0004)}, 10, 8},
        {"a longer move while dry stretches the deadline", {windowAt(0, 10), windowAt(2, 12), dryAt(3), windowAt(9, 20)}, 37, 28},
        {"stale once, later changes report nothing more",
         {windowAt(0, 10), windowAt(2, 12), dryAt(5), windowAt(20, 14), refilledAt(21), dryAt(22)}, 12, 10},
    };
    for (const auto& c : cases) {
        auto outcome = play(c.steps);
        EXPECT_LE(outcome.reports, 1) << c.name;
        // Fatal on a mismatch, because the lines below read both optionals.
        ASSERT_EQ(outcome.at.has_value(), c.staleAt.has_value()) << c.name;
        if (!c.staleAt) continue;
        EXPECT_NEAR(*outcome.at, *c.staleAt, 1e-6) << c.name;
        EXPECT_NEAR(outcome.unchanged, c.unchanged, 1e-6) << c.name;
    }
}

TEST_F(LivePlaylistWatchTests, AWatchGoneBeforeItsDeadlineReportsNothing) {
    bool reported = false;
    {
        LivePlaylistWatch watch([&](double, double) { reported = true; });
        // Together these two calls set a deadline 21 s ahead, which the watch does not live to
        // see. `reported` belongs to the outer scope, so a late callback would still be noticed.
        watch.observeWindowEnd(10);
        watch.observeBufferDry(true);
    }
    advance(300);
    EXPECT_FALSE(reported);
}

}  // namespace
}  // namespace zuvo::media::gst
