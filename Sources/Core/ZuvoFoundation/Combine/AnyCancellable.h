#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zuvo {

class CancellableSet;

/// A subscription handle. `cancel()` or destroying the handle ends delivery; the cancel
/// function runs at most once. Move-only: exactly one owner ends the subscription.
class AnyCancellable {
public:
    AnyCancellable() = default;
    explicit AnyCancellable(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}
    AnyCancellable(AnyCancellable&& other) noexcept : onCancel_(std::exchange(other.onCancel_, nullptr)) {}
    AnyCancellable& operator=(AnyCancellable&& other) noexcept {
        if (this != &other) {
            cancel();
            onCancel_ = std::exchange(other.onCancel_, nullptr);
        }
        return *this;
    }
    AnyCancellable(const AnyCancellable&) = delete;
    AnyCancellable& operator=(const AnyCancellable&) = delete;
    ~AnyCancellable() { cancel(); }

    void cancel() {
        if (auto onCancel = std::exchange(onCancel_, nullptr)) onCancel();
    }

    /// Moves the handle into an owner's set, which ends the subscription when it is emptied or
    /// destroyed.
    void store(CancellableSet& set) &&;

private:
    std::function<void()> onCancel_;
};

/// The `cancellables` set of an observing object: dropping or emptying it ends every
/// subscription it holds.
class CancellableSet {
public:
    CancellableSet() = default;
    CancellableSet(CancellableSet&&) = default;
    CancellableSet& operator=(CancellableSet&&) = default;

    void insert(AnyCancellable cancellable) { handles_.push_back(std::move(cancellable)); }

    /// Cancels and drops every subscription.
    void removeAll() {
        auto handles = std::move(handles_);
        handles_.clear();
        // `handles` is destroyed here, cancelling each subscription in insertion order.
        for (auto& handle : handles) handle.cancel();
    }

    std::size_t size() const { return handles_.size(); }
    bool empty() const { return handles_.empty(); }

private:
    std::vector<AnyCancellable> handles_;
};

inline void AnyCancellable::store(CancellableSet& set) && { set.insert(std::move(*this)); }

}  // namespace zuvo
