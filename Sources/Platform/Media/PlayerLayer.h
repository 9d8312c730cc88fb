#pragma once

#include "Platform/Media/Player.h"
#include "Platform/Media/VideoFrame.h"

#include <memory>
#include <mutex>
#include <optional>

namespace zuvo::media {

/// The layer that shows a player's picture: its content is the latest decoded frame (RGBA).
/// Frames arrive on a streaming thread; `latestFrame()` and the forwarding to a display sink
/// are thread-safe.
class PlayerLayer : public FrameSink, public std::enable_shared_from_this<PlayerLayer> {
public:
    /// `playerLayerWithPlayer:`.
    static std::shared_ptr<PlayerLayer> create(std::shared_ptr<Player> player = nullptr);
    ~PlayerLayer() override;

    std::shared_ptr<Player> player() const;
    void setPlayer(std::shared_ptr<Player> player);

    std::optional<VideoFrame> latestFrame() const;
    /// True once a frame of the current player has arrived.
    bool isReadyForDisplay() const;

    /// Where the layer's frames are shown (a view toolkit layer); held weakly.
    void setDisplaySink(std::weak_ptr<FrameSink> sink);

    void setFrame(const VideoFrame& frame) override;

    PlayerLayer() = default;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Player> player_;
    std::optional<VideoFrame> frame_;
    std::weak_ptr<FrameSink> displaySink_;
};

}  // namespace zuvo::media
