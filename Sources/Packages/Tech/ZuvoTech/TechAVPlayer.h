#pragma once

#include "Platform/Media/Player.h"

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

/// The media player that all HLS seeking goes through: it serialises seeks by chasing. While a
/// seek is in flight, another seek does not reach the platform at once: it becomes the chase
/// target, and the request it replaces completes at once with false. When the platform seek
/// lands and the chase time has moved meanwhile, the player seeks again to the newest time, so
/// the newest target always lands and every request completes exactly once (true only for the
/// one whose time landed). Every platform seek is exact (zero tolerances).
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
    void seekToChaseTime();
    void didLandChase(media::Time target);
    /// Completes the request that owns `chaseTime` and forgets it.
    void completeChase(bool finished);

    /// The handler of the newest request, the one `chaseTime` belongs to.
    std::function<void(bool)> chaseCompletion_;
};

}  // namespace zuvo
