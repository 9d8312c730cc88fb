#pragma once

#include "Core/ZuvoFoundation/Combine/Value.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "Platform/Media/PictureInPictureHost.h"
#include "Platform/Media/PlayerLayer.h"

#include <memory>

namespace zuvo::media {

/// Moves a player layer into the host's floating window and back. Its three flags deliver
/// their current value on subscription, then each change (on the main queue).
class PictureInPictureController : public std::enable_shared_from_this<PictureInPictureController> {
public:
    /// True when the installed backend has a picture-in-picture host.
    static bool isPictureInPictureSupported();
    /// A controller for `layer`, possible at once when the host can show it; null when picture
    /// in picture is unsupported (no host installed) or there is no layer.
    static std::shared_ptr<PictureInPictureController> create(std::shared_ptr<PlayerLayer> layer);

    const std::shared_ptr<PlayerLayer>& playerLayer() const { return layer_; }

    Value<bool> isPictureInPicturePossible() const { return _possible.wrappedValue(); }
    Value<bool> isPictureInPictureActive() const { return _active.wrappedValue(); }
    Value<bool> isPictureInPictureSuspended() const { return _suspended.wrappedValue(); }

    void startPictureInPicture();
    void stopPictureInPicture();

    /// Host side: what the floating window did.
    void hostDidStart();
    void hostDidStop();
    void hostDidChangePossible(bool possible);
    void hostDidChangeSuspended(bool suspended);

    PictureInPictureController(std::shared_ptr<PlayerLayer> layer, std::weak_ptr<PictureInPictureHost> host);

private:
    std::shared_ptr<PlayerLayer> layer_;
    std::weak_ptr<PictureInPictureHost> host_;
    ValueSubject<bool> _possible{false};
    ValueSubject<bool> _active{false};
    ValueSubject<bool> _suspended{false};
};

}  // namespace zuvo::media
