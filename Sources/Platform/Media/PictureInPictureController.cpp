/*
 * Forwards start and stop requests to the host's floating window and publishes what the host
 * reports back. A request never changes a flag itself: _active follows hostDidStart() and
 * hostDidStop(), so it shows what the window did, not what was asked. The host is held weakly, and
 * once it is gone both requests do nothing.
 */
#include "Platform/Media/PictureInPictureController.h"

#include "Platform/Media/MediaBackend.h"

namespace zuvo::media {

PictureInPictureController::PictureInPictureController(std::shared_ptr<PlayerLayer> layer,
                                                       std::weak_ptr<PictureInPictureHost> host)
    : layer_(std::move(layer)), host_(std::move(host)) {}

bool PictureInPictureController::isPictureInPictureSupported() {
    return MediaBackend::current()->pictureInPictureHost() != nullptr;
}

std::shared_ptr<PictureInPictureController> PictureInPictureController::create(std::shared_ptr<PlayerLayer> layer) {
    auto host = MediaBackend::current()->pictureInPictureHost();
    if (!host || !layer) return nullptr;
    auto controller = std::make_shared<PictureInPictureController>(layer, host);
    // Only the starting value; later changes arrive through hostDidChangePossible().
    controller->_possible.send(host->canShow(*layer));
    return controller;
}

void PictureInPictureController::startPictureInPicture() {
    auto host = host_.lock();
    if (!host || _active.value()) return;
    host->start(shared_from_this());
}

void PictureInPictureController::stopPictureInPicture() {
    auto host = host_.lock();
    if (!host || !_active.value()) return;
    host->stop(shared_from_this());
}

void PictureInPictureController::hostDidStart() { _active.send(true); }

void PictureInPictureController::hostDidStop() {
    _active.send(false);
    // Cleared with the active flag, so a suspension from this session does not carry over into the
    // next.
    _suspended.send(false);
}

void PictureInPictureController::hostDidChangePossible(bool possible) { _possible.send(possible); }

void PictureInPictureController::hostDidChangeSuspended(bool suspended) { _suspended.send(suspended); }

}  // namespace zuvo::media
