#pragma once

#include <memory>

namespace zuvo::media {

class PictureInPictureController;
class PlayerLayer;

/// The application's floating window for picture in picture. This platform has none of its
/// own: a host that can show a player layer in a floating window installs one on the media
/// backend; without it picture in picture is unsupported.
class PictureInPictureHost {
public:
    virtual ~PictureInPictureHost() = default;

    /// Whether `layer` can go into the floating window now.
    virtual bool canShow(const PlayerLayer& layer) const = 0;
    /// Show the controller's layer in the floating window. The host reports the outcome
    /// through `PictureInPictureController::hostDidStart` / `hostDidStop`.
    virtual void start(const std::shared_ptr<PictureInPictureController>& controller) = 0;
    virtual void stop(const std::shared_ptr<PictureInPictureController>& controller) = 0;
};

}  // namespace zuvo::media
