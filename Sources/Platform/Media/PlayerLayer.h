#pragma once

#include "Platform/Media/Player.h"
#include "Platform/Media/VideoFrame.h"
#include "Platform/UI/VideoLayer.h"

#include <memory>
#include <mutex>
#include <optional>

namespace zuvo::media {

/// The view toolkit's video layer showing a player: each decoded frame of the player becomes
/// the layer's content. Frames arrive on a streaming thread (the toolkit's video layer takes
/// them from any thread); the rest of the layer is main-thread only, as every layer. The layer
/// keeps its player alive; the player's output never keeps the layer alive, so both go on the
/// thread that releases the layer.
class PlayerLayer final : public ui::VideoLayer, public FrameSink {
public:
    /// A layer showing `player` (none: empty until `setPlayer`).
    static std::shared_ptr<PlayerLayer> create(std::shared_ptr<Player> player = nullptr);
    ~PlayerLayer() override;

    std::shared_ptr<Player> player() const;
    void setPlayer(std::shared_ptr<Player> player);

    /// The latest frame as the player delivered it.
    std::optional<VideoFrame> latestFrame() const;
    /// True once a frame of the current player has arrived.
    bool isReadyForDisplay() const;

    void setFrame(const VideoFrame& frame) override;

    PlayerLayer() = default;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Player> player_;
    std::optional<VideoFrame> frame_;
};

}  // namespace zuvo::media
