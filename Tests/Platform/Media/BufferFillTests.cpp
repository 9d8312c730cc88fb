/*
 * Checks the decision whether a filling buffer lets playback go on. begin records the time,
 * buffered level and position at the start of a fill, and keepsUp measures later readings against
 * them, with the remaining media as an optional last argument.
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
    // Media that arrived is the growth of the level plus what was played. With 1.0 s buffered and
    // 3.5 s played, 4.5 s came in 4 s, which keeps up, while 2.5 s played makes only 3.5 s. A fill
    // begun with a second ahead needs no rate as long as that second remains.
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
        {"begun full, nothing arriving while it waits", 2, 3.1, 0, 9, 3.1, 0, true},
        {"begun with a second ahead, down to 0.9 s", 2, 1.5, 0, 3, 0.9, 0.5, false},
    };
    for (const auto& c : cases) {
        BufferFill fill;
        fill.begin(c.startAt, c.startBuffered, c.startPosition);
        EXPECT_EQ(fill.keepsUp(c.now, c.buffered, c.position), c.keepsUp) << c.name;
    }
}

TEST(BufferFillTests, WithinASecondOfTheEndKeepsUpOnceWhatRemainsIsBuffered) {
    // A seek into the last second: less than the usual second ahead can ever be buffered, and
    // a slow fill of it must not keep playback waiting for good.
    struct Case {
        const char* name;
        double buffered, remaining;
        bool keepsUp;
    };
    // Five seconds pass in each row, far too slow by rate, so only nearness to the end can give
    // true: 0.45 of 0.6 s is enough, 0.3 is not.
    const Case cases[] = {
        {"all of the last 0.6 s buffered", 0.6, 0.6, true},
        {"the last fragment's level a little short of the end", 0.45, 0.6, true},
        {"half of the last 0.6 s", 0.3, 0.6, false},
        {"0.6 s buffered, 3 s to go", 0.6, 3, false},
    };
    for (const auto& c : cases) {
        BufferFill fill;
        fill.begin(0, 0, 10);
        EXPECT_EQ(fill.keepsUp(5, c.buffered, 10, c.remaining), c.keepsUp) << c.name;
    }
}

}  // namespace
}  // namespace zuvo::media::gst
