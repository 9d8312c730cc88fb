/*
 * Keeps three process-wide counters that start at 1 and are bumped and read with relaxed atomics,
 * so they signal a change but order no other memory.
 */
#include "Platform/UI/SceneRevision.h"

#include <atomic>

namespace zuvo::ui {
namespace {
std::atomic<std::uint64_t> gScene{1};
std::atomic<std::uint64_t> gLayout{1};
std::atomic<std::uint64_t> gContent{1};
}  // namespace

std::uint64_t sceneRevision() { return gScene.load(std::memory_order_relaxed); }
void markSceneChanged() { gScene.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t contentRevision() { return gContent.load(std::memory_order_relaxed); }
void markContentChanged() { gContent.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t layoutRevision() { return gLayout.load(std::memory_order_relaxed); }
void markLayoutChanged() {
    gLayout.fetch_add(1, std::memory_order_relaxed);
    // A layout change moves the scene counter too, so readers of either one notice it.
    gScene.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace zuvo::ui
