/*
 * Checks lookup, replacement, removal and eviction in a cache with an optional limit on its
 * entries.
 */
#include "Core/ZuvoFoundation/Cache/ZuvoCache.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo {
namespace {

TEST(ZuvoCacheTests, EqualKeysFindTheSameEntryAndSettingAbsentRemovesIt) {
    ZuvoCache<std::string, int> cache;
    std::string key = "quality";
    cache.insert(3, key);
    // The key is assembled anew, so the hit rests on equal content and not on the same string
    // object.
    EXPECT_EQ(cache.value(std::string("qual") + "ity"), 3);
    cache.set("quality", 4);
    EXPECT_EQ(cache["quality"], 4);
    cache.set("quality", std::nullopt);
    EXPECT_EQ(cache["quality"], std::nullopt);
    cache.removeValue("missing");
    EXPECT_EQ(cache.count(), 0u);
}

TEST(ZuvoCacheTests, EvictsTheLeastRecentlyUsedEntryOverItsLimit) {
    ZuvoCache<int, std::string> cache(2);
    cache.insert("one", 1);
    cache.insert("two", 2);
    EXPECT_EQ(cache.value(1), "one");  // 2 is now the least recently used
    // Reading counts as use. By order of insertion alone, key 1 would be dropped here.
    cache.insert("three", 3);
    EXPECT_EQ(cache.value(2), std::nullopt);
    EXPECT_EQ(cache.value(1), "one");
    EXPECT_EQ(cache.value(3), "three");
}

}  // namespace
}  // namespace zuvo
