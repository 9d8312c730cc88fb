/*
 * Checks the test for whether playback can run on without stalling, from a baseline given to begin
 * and a later reading given to keepsUp.
 */
#include "Platform/Media/Gst/BufferFill.h"

#include <gtest/gtest.h>

namespace zuvo::media::gst {
namespace {

TEST(BufferFillTests, KeepsUpWithASecondAheadAndMediaArrivingAsFastAsItPlays) {
    struct Case {
        const char* name;
        double startAt, startBuffered, startPosition;
        double now, buffered, position;
        bool keepsUp;
    };
    // buffered counts from the position, so what arrived is the growth in buffered plus the growth
    // in position. It must at least equal the time gone by, with at least 1 s buffered: 1.0 + 2.5
    // = 3.5 in 4 s fails, 1.0 + 3.5 = 4.5 passes.
    const Case cases[] = {
        {"a fast start: 1.2 s in 25 ms", 0, 0, 0, 0.025, 1.2, 0, true},
        {"less than a second ahead, however fast", 0, 0, 0, 0.025, 0.9, 0, false},
        {"a slow start: 1.2 s in 2 s", 0, 0, 0, 2, 1.2, 0, false},
        {"exactly as fast as it plays", 10, 0.5, 30, 11, 1.5, 30, true},
        {"a little slower than it plays", 10, 0.5, 30, 11, 1.4, 30, false},
        {"what played meanwhile arrived too", 0, 0, 0, 4, 1.0, 3.5, true},
        {"playing while filling too slowly", 0, 0, 0, 4, 1.0, 2.5, false},
        {"after a seek, from its target", 5, 0, 40, 5.5, 1.1, 40, true},
        {"no time gone by", 3, 0, 0, 3, 1.0, 0, true},
    };
    for (const auto& c : cases) {
        BufferFill fill;
        fill.begin(c.startAt, c.startBuffered, c.startPosition);
        EXPECT_EQ(fill.keepsUp(c.now, c.buffered, c.position), c.keepsUp) << c.name;
    }
}

}  // namespace
}  // namespace zuvo::media::gst
