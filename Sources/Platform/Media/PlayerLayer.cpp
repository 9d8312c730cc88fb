/*
 * Connects a layer to its player's video output and turns delivered frames into layer content.
 * setPlayer moves the connection from one output to the next. setFrame stores the frame under the
 * mutex before passing it on, so other threads can read it.
 */
#include "Platform/Media/PlayerLayer.h"

namespace zuvo::media {

std::shared_ptr<PlayerLayer> PlayerLayer::create(std::shared_ptr<Player> player) {
    auto layer = std::make_shared<PlayerLayer>();
    layer->setPlayer(std::move(player));
    return layer;
}

PlayerLayer::~PlayerLayer() {
    if (player_) player_->videoOutput()->detach(this);
}

std::shared_ptr<Player> PlayerLayer::player() const {
    std::lock_guard lock(mutex_);
    return player_;
}

void PlayerLayer::setPlayer(std::shared_ptr<Player> player) {
    std::shared_ptr<Player> previous;
    {
        // setFrame locks this mutex too, and it is not recursive, so the calls into the outputs
        // wait until it is released.
        std::lock_guard lock(mutex_);
        if (player == player_) return;
        previous = std::exchange(player_, player);
        frame_.reset();
    }
    if (previous) previous->videoOutput()->detach(this);
    clearVideoFrame();
    if (player) player->videoOutput()->attach(*this);
}

std::optional<VideoFrame> PlayerLayer::latestFrame() const {
    std::lock_guard lock(mutex_);
    return frame_;
}

bool PlayerLayer::isReadyForDisplay() const {
    std::lock_guard lock(mutex_);
    return frame_.has_value();
}

void PlayerLayer::setFrame(const VideoFrame& frame) {
    // An empty frame leaves the previous picture in place.
    if (frame.isEmpty()) return;
    {
        std::lock_guard lock(mutex_);
        frame_ = frame;
    }
    if (frame.format == PixelFormat::bgrx) return setNativeVideoFrame(frame.width, frame.height, frame.stride, frame.pixels);
    setVideoFrame(frame.width, frame.height, frame.stride, frame.pixels.get());
}

}  // namespace zuvo::media
