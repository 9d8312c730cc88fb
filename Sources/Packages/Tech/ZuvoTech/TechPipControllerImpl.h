#pragma once

#include "Packages/Tech/ZuvoTech/TechPipController.h"
#include "Platform/Media/PictureInPictureController.h"
#include "Platform/Media/PlayerLayer.h"

#include <memory>

namespace zuvo {

/// Picture in picture through the media layer's controller for one player layer. Its three
/// values pass on the controller's flags (current value first, then each change).
class TechPipControllerImpl final : public TechPipController {
public:
    /// The controller for `layer`, made on the main queue. Null when picture in picture is
    /// unsupported here (no floating window) or the controller cannot be made for `layer`.
    static std::shared_ptr<TechPipController> create(const std::shared_ptr<media::PlayerLayer>& layer);

    Value<bool> isPossible() const override { return isPossible_; }
    Value<bool> isActive() const override { return isActive_; }
    Value<bool> isSuspended() const override { return isSuspended_; }
    /// Asks the controller to start when possible and not active; otherwise nothing.
    void start() override;
    /// Asks the controller to stop when possible and active; otherwise nothing.
    void stop() override;

    const std::shared_ptr<media::PictureInPictureController>& controller() const { return controller_; }

    explicit TechPipControllerImpl(std::shared_ptr<media::PictureInPictureController> controller);

private:
    std::shared_ptr<media::PictureInPictureController> controller_;
    Value<bool> isPossible_;
    Value<bool> isActive_;
    Value<bool> isSuspended_;
};

}  // namespace zuvo
