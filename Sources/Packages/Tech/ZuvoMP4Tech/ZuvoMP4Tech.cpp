#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"

#include "Core/Dispatch/MainQueue.h"
#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"

#include <cmath>

namespace zuvo {

namespace {

constexpr TechStatePolicy policy{TechStatePolicy::Reported::currentWhenRun, TechStatePolicy::Hold::weakly, false};

}  // namespace

ZuvoMP4Tech::ZuvoMP4Tech() : machine_(policy, core_, [this] { return weak_from_this(); }, reactions()) {}

// setState() and the observers rely on weak_from_this(), which yields a live engine only when a
// shared_ptr owns it.
std::shared_ptr<ZuvoMP4Tech> ZuvoMP4Tech::create() { return std::make_shared<ZuvoMP4Tech>(); }

ZuvoMP4Tech::~ZuvoMP4Tech() = default;

const std::vector<std::string>& ZuvoMP4Tech::automaticallyLoadedAssetKeys() { return fileAutomaticallyLoadedAssetKeys(); }

// State ---------------------------------------------------------------------------------------

TechStateReactions ZuvoMP4Tech::reactions() {
    auto table = seekableReactions(core_, stateBeforeSeek_);
    table.playing = [this] { playAt(playbackRate_); };
    table.completed = [this] {
        stateBeforeSeek_.reset();
        core_.reportEnd(log_);
    };
    return table;
}

void ZuvoMP4Tech::playAt(TechPlaybackRate rate) {
    if (core_.player->rate() == rate.rawValue()) return;
    std::weak_ptr<ZuvoMP4Tech> weak = weak_from_this();
    // Only while still playing when the job runs: a pause or seek given since then wins.
    dispatch::mainQueue().async([weak, rate] {
        auto self = weak.lock();
        if (self && self->core_.state.is<TechState::Playing>()) self->core_.player->setRate(rate.rawValue());
    });
}

// Commands ------------------------------------------------------------------------------------

void ZuvoMP4Tech::play(std::optional<TechPlayingContext>) { setState(TechState::playing()); }

void ZuvoMP4Tech::pause() {
    setState(TechState::paused());
    // At once, not only when the change is handled: until then the player's own status would
    // still speak of the playing that the pause ends, and put `playing` back.
    core_.player->pause();
}

void ZuvoMP4Tech::stop() {
    setState(TechState::idle());
    core_.player->pause();
    core_.player->replaceCurrentItem(nullptr);
}

void ZuvoMP4Tech::end() {
    if (core_.duration <= 0) return;
    core_.player->pause();
    core_.player->seek(media::Time(static_cast<std::int64_t>(std::floor(core_.duration)) * 1000, 1000));
}

void ZuvoMP4Tech::setPlaybackRate(TechPlaybackRate rate) {
    playbackRate_ = rate;
    if (core_.state.is<TechState::Playing>()) playAt(playbackRate_);
}

void ZuvoMP4Tech::setVolume(float volume) {
    core_.volume = volume;
    applyVolume(weak_from_this(), *core_.player, *core_.systemVolume, volume);
}

}  // namespace zuvo
