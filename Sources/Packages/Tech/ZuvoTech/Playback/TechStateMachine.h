#pragma once

#include "Packages/Tech/ZuvoTech/Playback/TechEngineCore.h"
#include "Packages/Tech/ZuvoTech/TechState.h"

#include <functional>
#include <memory>
#include <optional>

namespace zuvo {

/// The three points on which the engines' state mechanisms differ.
struct TechStatePolicy {
    /// Which state the queued job handles and reports: the one given to `change`, or the one
    /// current when the job has its turn (so that two quick changes report the last one twice).
    enum class Reported { given, currentWhenRun };
    /// How the queued job holds the engine: weakly (a released engine drops its reports) or
    /// strongly (a change made just before a release is still reported).
    enum class Hold { weakly, strongly };

    Reported reported;
    Hold hold;
    /// Whether a change may be reported without its reaction (`change(state, false)`); without
    /// the flag every change is handled.
    bool controlFlag;
};

/// What an engine does when a state is handled, case by case; an empty entry does nothing.
struct TechStateReactions {
    /// A state for which nothing reacts, only the report goes out (the state a seek puts back).
    std::function<bool(const TechState&)> onlyReported;
    std::function<void(const TechState::Ready&)> ready;
    std::function<void()> seeking;
    std::function<void()> paused;
    std::function<void()> playing;
    std::function<void()> completed;
};

/// The part of the table that the seekable engines share: `ready` is taken by the core, `seeking`
/// and `paused` pause the player, and the state a seek puts back (`stateBeforeSeek`, read when
/// the state is handled) is only reported.
template <class PlayerType>
TechStateReactions seekableReactions(TechEngineCore<PlayerType>& core, const std::optional<TechState>& stateBeforeSeek) {
    auto pause = [&core] { core.player->pause(); };
    return {
        .onlyReported = [&stateBeforeSeek](const TechState& state) { return stateBeforeSeek == state; },
        .ready = [&core](const TechState::Ready& ready) { core.takeReady(ready); },
        .seeking = pause,
        .paused = pause,
    };
}

/// The one way an engine's state changes: the new state is assigned at once (an equal state
/// changes nothing, and an engine in `error` neither plays nor completes: the error is kept);
/// a state that changed is then handled by the reaction table and reported to the delegate on a
/// later turn of the main queue, as the policy says. Main queue only; a member of its engine.
class TechStateMachine {
public:
    /// The engine that owns the machine (its `weak_from_this()`), asked for at each change.
    using Owner = std::function<std::weak_ptr<void>()>;

    TechStateMachine(TechStatePolicy policy, TechEngineFields& fields, Owner owner, TechStateReactions reactions);

    /// True when the state changed, so that its handling was queued.
    bool change(const TechState& next, bool allowControl = true);

private:
    void handle(const TechState& given, bool allowControl);
    void react(const TechState& state) const;

    TechStatePolicy policy_;
    TechEngineFields& fields_;
    Owner owner_;
    TechStateReactions reactions_;
};

}  // namespace zuvo
