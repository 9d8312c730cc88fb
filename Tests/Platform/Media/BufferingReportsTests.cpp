/*
 * Checks how a run of buffering percentages is reduced to started, finished or none. The object
 * remembers whether it was last full or filling, and restart makes it forget.
 */
#include "Platform/Media/Gst/BufferingReports.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace zuvo::media::gst {
namespace {

using Change = BufferingReports::Change;

// Feeds the caller's object in order and leaves its state changed, so every case needs a fresh
// one.
std::vector<Change> changesOf(BufferingReports& reports, std::initializer_list<int> percents) {
    std::vector<Change> changes;
    for (int percent : percents) changes.push_back(reports.report(percent));
    return changes;
}

TEST(BufferingReportsTests, TheFirstReportCountsWhateverItSaysAndThenOnlyTheCrossingsOfFull) {
    struct Case {
        const char* name;
        std::initializer_list<int> percents;
        std::vector<Change> changes;
    };
    // The boundary is 100: 99 is still filling, while 120 is already full, so the 100 that follows
    // it changes nothing.
    const Case cases[] = {
        {"a stream downloaded whole at once: one report, full", {100}, {Change::finished}},
        {"a fill percent by percent", {0, 40, 99, 100, 100}, {Change::started, Change::none, Change::none, Change::finished, Change::none}},
        {"full, then filling again, then full", {100, 70, 100}, {Change::finished, Change::started, Change::finished}},
        {"a level above full is full", {120, 100}, {Change::finished, Change::none}},
        {"a negative level is filling", {-1, 0}, {Change::started, Change::none}},
    };
    for (const auto& c : cases) {
        BufferingReports reports;
        EXPECT_EQ(changesOf(reports, c.percents), c.changes) << c.name;
    }
}

TEST(BufferingReportsTests, AfterAFlushTheNextReportCountsAgain) {
    struct Case {
        const char* name;
        int before, after;
        Change change;
    };
    const Case cases[] = {
        {"full before and right after the flush", 100, 100, Change::finished},
        {"filling before and after", 30, 0, Change::started},
        {"full before, filling after", 100, 10, Change::started},
        {"filling before, full after", 50, 100, Change::finished},
    };
    for (const auto& c : cases) {
        BufferingReports reports;
        // Only sets the state that restart has to forget. Without the restart, 100 after 100 would
        // give none instead of finished.
        reports.report(c.before);
        reports.restart();
        EXPECT_EQ(reports.report(c.after), c.change) << c.name;
        // A restart lets one report through, after which repeats are silent again.
        EXPECT_EQ(reports.report(c.after), Change::none) << c.name << ": the same level again";
    }
}

}  // namespace
}  // namespace zuvo::media::gst
