/*
 * Puts the platform's picture-in-picture controller behind the engine-side interface. The factory
 * hands out an object only when a controller exists, and start and stop check the controller's own
 * flags before passing a request on.
 */
#include "Packages/Tech/ZuvoTech/TechPipControllerImpl.h"

namespace zuvo {

// `controller` must not be null, as the initialisers dereference it. `controller_` has to stay
// declared before the three flags, which are read from it.
TechPipControllerImpl::TechPipControllerImpl(std::shared_ptr<media::PictureInPictureController> controller)
    : controller_(std::move(controller)),
      isPossible_(controller_->isPictureInPicturePossible()),
      isActive_(controller_->isPictureInPictureActive()),
      isSuspended_(controller_->isPictureInPictureSuspended()) {}

std::shared_ptr<TechPipController> TechPipControllerImpl::create(const std::shared_ptr<media::PlayerLayer>& layer) {
    if (!media::PictureInPictureController::isPictureInPictureSupported()) return nullptr;
    auto controller = media::PictureInPictureController::create(layer);
    if (!controller) return nullptr;
    return std::make_shared<TechPipControllerImpl>(std::move(controller));
}

void TechPipControllerImpl::start() {
    if (isPossible_.value() && !isActive_.value()) controller_->startPictureInPicture();
}

void TechPipControllerImpl::stop() {
    if (isPossible_.value() && isActive_.value()) controller_->stopPictureInPicture();
}

}  // namespace zuvo
