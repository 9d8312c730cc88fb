#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

namespace zuvo {

/// A fixed-size queue that many threads push into and one thread pops from, without a lock:
/// a push claims the next slot with one compare-and-swap and never waits for the consumer; when
/// every slot is taken it fails at once. Items leave in the order their slots were claimed.
/// `T` must be default-constructible and movable; a popped slot is reset to `T{}`.
template <class T>
class BoundedRing {
public:
    /// `capacity` is rounded up to a power of two.
    explicit BoundedRing(std::size_t capacity) : mask_(roundUp(capacity) - 1), slots_(new Slot[mask_ + 1]) {
        for (std::size_t i = 0; i <= mask_; ++i) slots_[i].sequence.store(i, std::memory_order_relaxed);
    }

    BoundedRing(const BoundedRing&) = delete;
    BoundedRing& operator=(const BoundedRing&) = delete;

    std::size_t capacity() const { return mask_ + 1; }

    /// Moves `item` in; false, leaving `item` as it was, when the ring is full.
    bool tryPush(T& item) {
        std::size_t position = tail_.load(std::memory_order_relaxed);
        for (;;) {
            Slot& slot = slots_[position & mask_];
            const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
            const auto lead = static_cast<std::ptrdiff_t>(sequence - position);
            if (lead < 0) return false;
            if (lead > 0) {
                position = tail_.load(std::memory_order_relaxed);
            } else if (tail_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                slot.item = std::move(item);
                slot.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        }
    }

    /// Consumer only: hands the oldest item to `use` and frees its slot; false when the oldest
    /// claimed slot is not filled yet (or none is claimed).
    template <class Use>
    bool tryPop(Use&& use) {
        Slot& slot = slots_[head_ & mask_];
        if (slot.sequence.load(std::memory_order_acquire) != head_ + 1) return false;
        use(slot.item);
        slot.item = T{};
        slot.sequence.store(head_ + mask_ + 1, std::memory_order_release);
        ++head_;
        return true;
    }

    /// Consumer only: whether `tryPop` would find an item.
    bool hasReady() const { return slots_[head_ & mask_].sequence.load(std::memory_order_acquire) == head_ + 1; }

    /// Slots claimed so far, filled or not.
    std::size_t claimed() const { return tail_.load(std::memory_order_acquire); }

private:
    static std::size_t roundUp(std::size_t n) {
        std::size_t size = 2;
        while (size < n) size *= 2;
        return size;
    }

    struct Slot {
        std::atomic<std::size_t> sequence;
        T item;
    };

    static constexpr std::size_t kLine = 64;
    const std::size_t mask_;
    std::unique_ptr<Slot[]> slots_;
    alignas(kLine) std::atomic<std::size_t> tail_{0};
    alignas(kLine) std::size_t head_ = 0;  // the consumer's own
};

}  // namespace zuvo
