#pragma once

#include <functional>

namespace zuvo {

/// How an engine seeks its content: on-demand content seeks its player, live content refuses.
class TechSeekStrategy {
public:
    virtual ~TechSeekStrategy() = default;

    /// `to` in seconds; the completion tells whether the seek was done.
    virtual void seek(double to, std::function<void(bool)> completion = {}) = 0;
    virtual void end() = 0;
};

}  // namespace zuvo
