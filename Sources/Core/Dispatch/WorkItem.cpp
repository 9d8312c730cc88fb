/*
 * Wraps a block with two atomic flags, so that it runs at most once and not after an earlier
 * cancel.
 */
#include "Core/Dispatch/WorkItem.h"

namespace zuvo::dispatch {

WorkItem::WorkItem(std::function<void()> block) : block_(std::move(block)) {}

std::shared_ptr<WorkItem> WorkItem::create(std::function<void()> block) {
    return std::make_shared<WorkItem>(std::move(block));
}

void WorkItem::perform() {
    if (cancelled_.load() || performed_.exchange(true)) return;
    // Moving the block out releases its captures when this call ends, even if the item is still
    // held.
    auto block = std::move(block_);
    block_ = nullptr;
    if (block) block();
}

void WorkItem::cancel() { cancelled_.store(true); }

bool WorkItem::isCancelled() const { return cancelled_.load(); }

}  // namespace zuvo::dispatch
