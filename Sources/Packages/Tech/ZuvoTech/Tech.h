#pragma once

#include "Packages/Tech/ZuvoTech/TechAudioTrack.h"
#include "Packages/Tech/ZuvoTech/TechDelegate.h"
#include "Packages/Tech/ZuvoTech/TechError.h"
#include "Packages/Tech/ZuvoTech/TechPipController.h"
#include "Packages/Tech/ZuvoTech/TechPlaybackRate.h"
#include "Packages/Tech/ZuvoTech/TechPlayingContext.h"
#include "Packages/Tech/ZuvoTech/TechQuality.h"
#include "Packages/Tech/ZuvoTech/TechState.h"
#include "Core/ZuvoFoundation/Combine/Value.h"
#include "Core/Url/Url.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

namespace ui {
class Layer;
}  // namespace ui

/// A playback engine: plays one piece of content on the media layer and reports to one
/// delegate. Commands are given on the main queue.
class Tech {
public:
    virtual ~Tech() = default;

    /// Picture-in-picture control over the engine's video layer; null when the platform cannot
    /// offer it.
    virtual std::shared_ptr<TechPipController> pipController() = 0;
    virtual TechState state() const = 0;
    /// Seconds, as far as known; 0 until known.
    virtual double duration() const = 0;
    /// Seconds.
    virtual double currentTime() const = 0;
    /// The end of the buffered range, in seconds.
    virtual Value<double> cache() const = 0;
    /// 0.0 to 1.0.
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
    virtual TechPlaybackRate playbackRate() const = 0;
    virtual void setPlaybackRate(TechPlaybackRate rate) = 0;
    virtual std::shared_ptr<TechDelegate> delegate() const = 0;
    /// Held weakly.
    virtual void setDelegate(std::weak_ptr<TechDelegate> delegate) = 0;

    /// The quality now selected; engines without qualities have none.
    virtual TechQualityPtr quality() const { return nullptr; }
    virtual std::vector<TechQualityPtr> qualities() const { return {}; }

    virtual void play(std::optional<TechPlayingContext> context = std::nullopt) = 0;
    virtual void pause() = 0;
    /// Stops and releases the current item.
    virtual void stop() = 0;
    /// `to` in seconds; the completion, called at most once, tells whether the seek was done.
    virtual void seek(double to, std::function<void(bool)> completion = {}) = 0;
    /// Jumps to the end of the content.
    virtual void end() = 0;
    /// Switches to one of `qualities()`; absent means accepted.
    virtual std::optional<TechError> select(const TechQualityPtr& quality) { return TechError::qualityNotExists(); }

    /// The audio renditions the current quality offers; none where the sound is not separate.
    virtual std::vector<TechAudioTrack> audioTracks() const { return {}; }
    /// Plays the rendition with `id` from now on.
    virtual TechAudioSwitch selectAudioTrack(const std::string& id) { return TechAudioSwitch::notOffered; }
};

/// An engine loaded from a URL.
class TechLoadable {
public:
    virtual ~TechLoadable() = default;
    virtual void load(const Url& with) = 0;
};

/// An engine that shows its picture in a video layer.
class TechViewable {
public:
    virtual ~TechViewable() = default;
    virtual std::shared_ptr<ui::Layer> layer() const = 0;
};

}  // namespace zuvo
