#pragma once

#include "Packages/Player/PlayerAudioTrack.h"
#include "Packages/Player/PlayerContent.h"
#include "Packages/Player/PlayerLocale.h"
#include "Packages/Player/PlayerPlaybackRate.h"
#include "Packages/Player/PlayerQualityRecord.h"
#include "Packages/Player/PlayerState.h"
#include "Core/ZuvoFoundation/Combine/Value.h"

#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

/// A player as plugins see it. Plugins hold it weakly; it has no picture-in-picture, menu,
/// plugin, bus or layer members. Used on the main queue.
class Player {
public:
    virtual ~Player() = default;

    virtual Value<PlayerState> state() const = 0;
    virtual Value<float> volume() const = 0;
    /// Seconds.
    virtual Value<double> currentTime() const = 0;
    /// Null while no content has been delivered.
    virtual Value<PlayerContentPtr> content() const = 0;
    /// Seconds.
    virtual Value<double> duration() const = 0;
    /// The buffered position, in seconds.
    virtual Value<double> cache() const = 0;
    /// Null while no quality is selected.
    virtual Value<PlayerQualityRecordPtr> currentQuality() const = 0;
    virtual std::optional<PlayerLocale> locale() const = 0;
    virtual Value<std::vector<PlayerQualityRecordPtr>> qualities() const = 0;

    /// Switches to the current quality whose id equals the record's; ignored when none does.
    virtual void select(const PlayerQualityRecordPtr& quality) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    /// `time` in seconds.
    virtual void seek(double time) = 0;
    virtual void end() = 0;
    virtual void changeRate(PlayerPlaybackRate rate) = 0;
    virtual void changeVolume(float volume) = 0;

    /// The content's audio renditions, when its sound comes apart from the picture; none otherwise
    /// (and for players that offer no choice).
    virtual std::vector<PlayerAudioTrack> audioTracks() const { return {}; }
    /// Plays the audio rendition with the track's id, keeping the position; ignored when none has it.
    virtual void selectAudioTrack(const std::string& id) {}
};

using PlayerPtr = std::shared_ptr<Player>;

}  // namespace zuvo
