#pragma once

#include <functional>

namespace zuvo {

/// The receiving side of a subscription. Publishers of the kit never fail, so the only
/// completion is "finished"; operations that can fail publish `Result` values instead.
template <class T>
struct Subscriber {
    std::function<void(const T&)> receive;
    std::function<void()> finished;

    void sendValue(const T& value) const {
        if (receive) receive(value);
    }
    void sendFinished() const {
        if (finished) finished();
    }
};

}  // namespace zuvo
