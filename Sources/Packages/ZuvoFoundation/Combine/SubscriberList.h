#pragma once

#include "Packages/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Packages/ZuvoFoundation/Combine/Subscriber.h"

#include <memory>
#include <mutex>
#include <vector>

namespace zuvo::detail {

/// The subscribers of a subject, in subscription order. Delivery runs on the sender's
/// thread, outside the lock, over a snapshot: a subscriber added during a delivery waits for
/// the next one, a subscriber cancelled during a delivery receives nothing more.
template <class T>
class SubscriberList : public std::enable_shared_from_this<SubscriberList<T>> {
public:
    struct Slot {
        Subscriber<T> subscriber;
        bool active = true;
    };

    std::shared_ptr<Slot> add(Subscriber<T> subscriber) {
        auto slot = std::make_shared<Slot>(Slot{std::move(subscriber)});
        std::lock_guard lock(mutex_);
        slots_.push_back(slot);
        return slot;
    }

    AnyCancellable handle(std::shared_ptr<Slot> slot) {
        std::weak_ptr<SubscriberList> weakList = this->shared_from_this();
        std::weak_ptr<Slot> weakSlot = slot;
        return AnyCancellable([weakList, weakSlot] {
            if (auto list = weakList.lock()) list->remove(weakSlot.lock());
        });
    }

    void deliver(const T& value) {
        for (auto& slot : snapshot()) {
            if (isActive(*slot)) slot->subscriber.sendValue(value);
        }
    }

    void finish() {
        std::vector<std::shared_ptr<Slot>> slots;
        {
            std::lock_guard lock(mutex_);
            slots.swap(slots_);
        }
        for (auto& slot : slots) {
            if (isActive(*slot)) slot->subscriber.sendFinished();
        }
    }

    bool empty() const {
        std::lock_guard lock(mutex_);
        return slots_.empty();
    }

private:
    std::vector<std::shared_ptr<Slot>> snapshot() const {
        std::lock_guard lock(mutex_);
        return slots_;
    }

    bool isActive(const Slot& slot) const {
        std::lock_guard lock(mutex_);
        return slot.active;
    }

    void remove(const std::shared_ptr<Slot>& slot) {
        if (!slot) return;
        std::lock_guard lock(mutex_);
        slot->active = false;
        std::erase(slots_, slot);
    }

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace zuvo::detail
