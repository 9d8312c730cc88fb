/*
 * Checks when a waiting download is judged stalled, from polls of the time and the end of the
 * buffered media. The first poll opens a stretch. Once it has lasted the time-out, the media
 * gained decides between a stall and a new stretch.
 */
#include "Platform/Media/Gst/DownloadStall.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zuvo::media::gst {
namespace {

// A quarter of 8 s is 2 s of media, so growing from 6 to 8 is progress and from 6 to 7.99 is a
// stall.
constexpr double timeout = 8;

/// Polls of a waiting player: (time, where the buffered media ends).
using Polls = std::vector<std::pair<double, double>>;

/// The time of the first poll that finds the download stalled; -1 when none does.
double stalledAt(const Polls& polls) {
    DownloadStall stall;
    for (const auto& [now, end] : polls) {
        if (stall.stalled(now, end, timeout)) return now;
    }
    return -1;
}

TEST(DownloadStallTests, AWaitStallsOnceAStretchOfTheTimeOutBringsLessThanAQuarterOfItInMedia) {
    struct Case {
        const char* name;
        Polls polls;
        double stalledAt;
    };
    // The amount needed grows with the stretch: a poll after 12 s asks for 3 s of media, and 6 to
    // 8.5 brings only 2.5.
    const Case cases[] = {
        {"nothing arrives", {{0, 6}, {4, 6}, {7.9, 6}, {8, 6}}, 8},
        {"a byte now and then: a hundredth of real time", {{0, 6}, {4, 6.04}, {8, 6.08}}, 8},
        {"just short of a quarter", {{0, 6}, {8, 7.99}}, 8},
        {"a quarter of real time is progress", {{0, 6}, {8, 8}, {12, 9}, {16, 10}}, -1},
        {"as fast as it plays", {{0, 6}, {8, 14}, {16, 22}}, -1},
        {"the first poll late: the stretch it measures is longer", {{0, 6}, {12, 8.5}}, 12},
        {"progress, then a stall: the next stretch is judged alone", {{0, 6}, {8, 10}, {12, 10}, {16, 10}}, 16},
        {"less than a stretch waited", {{0, 6}, {7.99, 6}}, -1},
        {"the buffered end moves back (a flush): no progress", {{0, 6}, {8, 2}}, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(stalledAt(c.polls), c.stalledAt) << c.name;
}

TEST(DownloadStallTests, AResetStartsTheNextWaitAfresh) {
    DownloadStall stall;
    EXPECT_FALSE(stall.stalled(0, 6, timeout));
    EXPECT_FALSE(stall.stalled(7, 6, timeout));
    stall.reset();
    EXPECT_FALSE(stall.stalled(9, 6, timeout)) << "the wait before the reset does not count";
    EXPECT_FALSE(stall.stalled(16.9, 6, timeout));
    // The poll at 9 opened the new stretch, so the stall is due at 9 + 8 = 17.
    EXPECT_TRUE(stall.stalled(17, 6, timeout));
}

}  // namespace
}  // namespace zuvo::media::gst
