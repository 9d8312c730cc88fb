#pragma once

#include "Packages/Tech/ZuvoTech/TechAVPlayer.h"
#include "Packages/Tech/ZuvoTech/TechSeekStrategy.h"

#include <memory>

namespace zuvo {

/// Seeking on-demand content: through the player's chase seeking, on whole seconds.
class VodSeekStrategy final : public TechSeekStrategy {
public:
    explicit VodSeekStrategy(std::weak_ptr<TechAVPlayer> player) : player_(std::move(player)) {}

    /// Seeks the player to `to` rounded up to the whole second and passes its result on; false
    /// when the player is gone.
    void seek(double to, std::function<void(bool)> completion = {}) override;
    /// Seeks to the item's duration rounded up to the whole second, unless it is indefinite.
    void end() override;

private:
    std::weak_ptr<TechAVPlayer> player_;
};

}  // namespace zuvo
