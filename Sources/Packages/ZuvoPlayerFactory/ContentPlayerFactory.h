#pragma once

#include "Packages/Player/ContentType.h"
#include "Packages/Player/PlayerPreferredQuality.h"
#include "Packages/Player/PlayerTimeouts.h"
#include "Packages/ZuvoPlayerFactory/ContentPlayerFactoryError.h"
#include "Packages/ZuvoPlayerFactory/Players/Content/ContentPlayer.h"
#include "Core/ZuvoFoundation/Result.h"

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

using ContentPlayerResult = Result<std::shared_ptr<ContentPlayer>, ContentPlayerFactoryError>;

/// `contentPlayer(with:playerTimeouts:from:autostart:quality:)`: a content player over a started
/// engine for the content, beginning at `from` seconds, or why there is none.
using ContentPlayerFactory =
    std::function<ContentPlayerResult(const ContentType& with, const PlayerTimeouts& playerTimeouts, double from,
                                      bool autostart, const std::optional<PlayerPreferredQuality>& quality)>;

/// No advertisement playback exists; the contract is kept for hosts that bring one.
class AdvertisementPlayerFactory {
public:
    virtual ~AdvertisementPlayerFactory() = default;
};

}  // namespace zuvo
