#pragma once

#include "Platform/Media/Player.h"

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

/// The media player that all HLS seeking goes through: it serialises seeks by chasing. While a
/// seek is in flight, another seek does not reach the platform: it completes at once (true only
/// when it asked for the very time in flight) and clears the chase, so the seek in flight then
/// completes with false. When the platform seek lands and the chase time has moved meanwhile,
/// the player seeks again to the new time. Every platform seek is exact (zero tolerances).
class TechAVPlayer : public media::Player {
public:
    static std::shared_ptr<TechAVPlayer> create();
    static std::shared_ptr<TechAVPlayer> create(const Url& url);
    static std::shared_ptr<TechAVPlayer> create(std::shared_ptr<media::PlayerItem> item);

    /// Present exactly while a chase is in flight.
    std::optional<media::Time> chaseTime;

    /// Behaves as the variant with a handler that ignores its result.
    void seek(media::Time to) override;
    void seek(media::Time to, std::function<void(bool)> completionHandler) override;
    using media::Player::seek;

protected:
    TechAVPlayer() = default;

private:
    void seekToChaseTime(std::function<void(bool)> completion);
};

}  // namespace zuvo
