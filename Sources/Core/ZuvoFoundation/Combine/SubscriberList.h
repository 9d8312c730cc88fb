#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Core/ZuvoFoundation/Combine/Subscriber.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zuvo::detail {

/// The subscribers of a subject, in subscription order. Like the subjects built on it, it
/// takes no locks: a subject and its subscriptions are used by one thread at a time (the
/// kit's subjects live on the main queue; other threads hand their values over first).
///
/// Delivery is re-entrant: a subscriber added during a delivery waits for the next one; a
/// subscriber cancelled during a delivery receives nothing more; a send from inside a
/// receiver delivers at once (nested).
template <class T>
class SubscriberList {
public:
    using SlotId = std::uint64_t;

    SlotId add(Subscriber<T> subscriber) {
        (depth_ > 0 ? pending_ : slots_).push_back(Slot{std::move(subscriber), nextId_, true});
        return nextId_++;
    }

    /// The handle of a slot of the list that `owner` holds (as `list()`); it does nothing once
    /// the owner is gone.
    template <class Owner>
    static AnyCancellable handle(std::weak_ptr<Owner> owner, SlotId id) {
        return AnyCancellable([owner = std::move(owner), id] {
            if (auto strong = owner.lock()) strong->list().remove(id);
        });
    }

    void remove(SlotId id) {
        if (Slot* slot = find(id)) {
            slot->active = false;
            sweepNeeded_ = true;
        }
        if (depth_ == 0) sweep();
    }

    /// Delivers to one subscriber (the current value for a new subscription).
    void deliverTo(SlotId id, const T& value) {
        Slot* slot = find(id);
        if (!slot || !slot->active) return;
        // Run a copy: the slot may move when this receiver subscribes more.
        auto receive = slot->subscriber.receive;
        ++depth_;
        if (receive) receive(value);
        leave();
    }

    void deliver(const T& value) {
        ++depth_;
        // `slots_` neither grows nor shrinks while a delivery runs (see `pending_`), so plain
        // iterators stay valid even when a receiver subscribes or cancels.
        const std::size_t pendingCount = pending_.empty() ? 0 : pending_.size();
        for (auto slot = slots_.begin(), end = slots_.end(); slot != end; ++slot) {
            if (slot->active) slot->subscriber.sendValue(value);
        }
        if (pendingCount > 0) deliverToPending(value, pendingCount);
        leave();
    }

    void finish() {
        ++depth_;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!slots_[i].active) continue;
            slots_[i].active = false;
            auto finished = slots_[i].subscriber.finished;
            if (finished) finished();
        }
        sweepNeeded_ = true;
        leave();
    }

    bool empty() const { return slots_.empty(); }

private:
    struct Slot {
        Subscriber<T> subscriber;
        SlotId id;
        bool active;
    };

    // Subscribers added by an outer delivery still in progress must not miss this value.
    void deliverToPending(const T& value, std::size_t count) {
        for (std::size_t i = 0; i < count && i < pending_.size(); ++i) {
            if (!pending_[i].active) continue;
            auto receive = pending_[i].subscriber.receive;  // `pending_` may grow meanwhile
            if (receive) receive(value);
        }
    }

    Slot* find(SlotId id) {
        for (auto* list : {&slots_, &pending_}) {
            for (auto& slot : *list) {
                if (slot.id == id) return &slot;
            }
        }
        return nullptr;
    }

    void leave() {
        if (--depth_ > 0) return;
        if (!pending_.empty()) {
            for (auto& slot : pending_) slots_.push_back(std::move(slot));
            pending_.clear();
        }
        if (sweepNeeded_) sweep();
    }

    // Slots are erased only outside deliveries, so a delivery's indices stay valid.
    void sweep() {
        std::erase_if(slots_, [](const Slot& slot) { return !slot.active; });
        sweepNeeded_ = false;
    }

    // Subscribers added during a delivery wait in `pending_`, so `slots_` never moves while
    // one of its receivers runs.
    std::vector<Slot> slots_;
    std::vector<Slot> pending_;
    SlotId nextId_ = 0;
    int depth_ = 0;
    bool sweepNeeded_ = false;
};

}  // namespace zuvo::detail
