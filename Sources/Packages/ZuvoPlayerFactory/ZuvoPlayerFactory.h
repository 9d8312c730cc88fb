#pragma once

#include "Packages/ZuvoPlayerFactory/ContentPlayerFactory.h"

namespace zuvo {

/// The kit's engines by content type: HLS plays on `ZuvoHlsTech`, MP4 on `ZuvoMP4Tech` or,
/// looping, `ZuvoMP4LoopTech`; `auto` content is typed by its URL first (an unknown form fails
/// as `unsupported` with the URL's absolute string); DASH and raw data are `unrecognized`.
/// The engine's load starts before the content player exists, so the content player becomes
/// its delegate only after the load has begun.
class ZuvoPlayerFactory {
public:
    ZuvoPlayerFactory() = delete;

    /// A started engine and the layer that shows its picture.
    struct Engine {
        std::shared_ptr<Tech> tech;
        std::shared_ptr<ui::Layer> layer;
    };
    using EngineResult = Result<Engine, ContentPlayerFactoryError>;

    static ContentPlayerResult contentPlayer(const ContentType& with, const PlayerTimeouts& playerTimeouts, double from,
                                             bool autostart, const std::optional<PlayerPreferredQuality>& quality);
    /// The engine `contentPlayer` wraps, chosen and started; nothing holds it yet.
    static EngineResult engine(const ContentType& with, const PlayerTimeouts& playerTimeouts,
                               const std::optional<PlayerPreferredQuality>& quality);
};

}  // namespace zuvo
