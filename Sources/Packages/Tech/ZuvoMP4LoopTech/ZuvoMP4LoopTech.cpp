/*
 * Turns the commands of the looping MP4 player into state changes, which the state machine answers
 * through a table of reactions that start or pause the player or take over the ready value.
 * Pausing and stopping also act on the player directly, right after the state is set.
 */
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"

#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"

#include <cmath>

namespace zuvo {

namespace {

constexpr TechStatePolicy policy{TechStatePolicy::Reported::currentWhenRun, TechStatePolicy::Hold::strongly, false};

}  // namespace

// The machine gets a function instead of a weak pointer, because weak_from_this() is still empty
// while the constructor runs.
ZuvoMP4LoopTech::ZuvoMP4LoopTech() : machine_(policy, core_, [this] { return weak_from_this(); }, reactions()) {}

std::shared_ptr<ZuvoMP4LoopTech> ZuvoMP4LoopTech::create() { return std::make_shared<ZuvoMP4LoopTech>(); }

ZuvoMP4LoopTech::~ZuvoMP4LoopTech() = default;

const std::vector<std::string>& ZuvoMP4LoopTech::automaticallyLoadedAssetKeys() {
    return fileAutomaticallyLoadedAssetKeys();
}

// State ---------------------------------------------------------------------------------------

TechStateReactions ZuvoMP4LoopTech::reactions() {
    return {
        .ready = [this](const TechState::Ready& ready) { core_.takeReady(ready); },
        .paused = [this] { core_.player->pause(); },
        .playing = [this] { core_.player->play(); },
    };
}

// Commands ------------------------------------------------------------------------------------

void ZuvoMP4LoopTech::play(std::optional<TechPlayingContext>) { setState(TechState::playing()); }

void ZuvoMP4LoopTech::pause() {
    setState(TechState::paused());
    // At once (see ZuvoMP4Tech::pause): a status of the playing player would put `playing` back.
    core_.player->pause();
}

void ZuvoMP4LoopTech::stop() {
    setState(TechState::idle());
    // The reactions have no entry for idle, so the player is paused and emptied here.
    core_.player->pause();
    core_.player->replaceCurrentItem(nullptr);
}

void ZuvoMP4LoopTech::setVolume(float volume) {
    core_.volume = volume;
    applyVolume(weak_from_this(), *core_.player, *core_.systemVolume, volume);
}

}  // namespace zuvo
