/*
 * Checks that SerialQueue runs blocks in order on its own thread, that a nested sync does not
 * deadlock, and that destruction drains what was queued.
 */
#include "Core/Dispatch/SerialQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace zuvo::dispatch {
namespace {

TEST(SerialQueueTests, RunsBlocksOneAtATimeInOrderOnItsOwnThread) {
    SerialQueue queue("test.serial");
    std::vector<int> order;
    bool onQueue = true;
    for (int i = 0; i < 100; ++i) {
        queue.async([&, i] {
            onQueue = onQueue && queue.isCurrent();
            order.push_back(i);
        });
    }
    // Returns after the 100 blocks queued before it, so order and onQueue can be read below
    // without a lock.
    queue.sync([] {});
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueueTests, SyncFromTheQueueItselfRunsInline) {
    SerialQueue queue("test.serial");
    bool inner = false;
    queue.sync([&] { queue.sync([&] { inner = true; }); });
    EXPECT_TRUE(inner);
}

TEST(SerialQueueTests, DestructionRunsWhatWasQueued) {
    int count = 0;
    {
        SerialQueue queue("test.serial");
        // The closing brace destroys the queue, which has to finish these blocks before count is
        // read.
        for (int i = 0; i < 10; ++i) queue.async([&] { ++count; });
    }
    EXPECT_EQ(count, 10);
}

}  // namespace
}  // namespace zuvo::dispatch
