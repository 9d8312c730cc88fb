/*
 * Stands between the player and an engine controller that may be null, taking the three values
 * once at construction so that the getters need no null check.
 */
#include "Packages/ZuvoPlayerFactory/Players/Controller/PlayerPictureInPictureControllerImpl.h"

namespace zuvo {

// The value initializers read the member because the parameter has already been moved from; this
// relies on `controller_` being declared first in the class.
PlayerPictureInPictureControllerImpl::PlayerPictureInPictureControllerImpl(std::shared_ptr<TechPipController> controller)
    : controller_(std::move(controller)),
      isPossible_(controller_ ? controller_->isPossible() : Value<bool>::constant(false)),
      isActive_(controller_ ? controller_->isActive() : Value<bool>::constant(false)),
      isSuspended_(controller_ ? controller_->isSuspended() : Value<bool>::constant(true)) {}

void PlayerPictureInPictureControllerImpl::start() {
    if (controller_) controller_->start();
}

void PlayerPictureInPictureControllerImpl::stop() {
    if (controller_) controller_->stop();
}

}  // namespace zuvo
