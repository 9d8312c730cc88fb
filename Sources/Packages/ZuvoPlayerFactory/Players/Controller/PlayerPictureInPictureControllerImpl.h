#pragma once

#include "Packages/Tech/ZuvoTech/TechPipController.h"
#include "Packages/ZuvoPlayerFactory/Players/Controller/PlayerPictureInPictureController.h"

#include <memory>

namespace zuvo {

/// The player-side face of an engine's optional picture-in-picture controller: with one it
/// passes its values and commands on; without one it is constant (not possible, not active,
/// suspended) and its commands do nothing.
class PlayerPictureInPictureControllerImpl final : public PlayerPictureInPictureController {
public:
    /// `init(controller:)`.
    explicit PlayerPictureInPictureControllerImpl(std::shared_ptr<TechPipController> controller);

    Value<bool> isPossible() const override { return isPossible_; }
    Value<bool> isActive() const override { return isActive_; }
    Value<bool> isSuspended() const override { return isSuspended_; }
    void start() override;
    void stop() override;

    const std::shared_ptr<TechPipController>& controller() const { return controller_; }

private:
    std::shared_ptr<TechPipController> controller_;
    Value<bool> isPossible_;
    Value<bool> isActive_;
    Value<bool> isSuspended_;
};

}  // namespace zuvo
