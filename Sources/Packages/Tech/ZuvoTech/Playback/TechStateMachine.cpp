#include "Packages/Tech/ZuvoTech/Playback/TechStateMachine.h"

#include "Core/Dispatch/MainQueue.h"

#include <utility>

namespace zuvo {

namespace {

/// Assigns `next` unless `stored` is an error that `next` would hide by playing or completing.
/// True when the state changed (an equal state is taken, but is no change).
bool assignState(TechState& stored, const TechState& next) {
    if (stored == next) {
        stored = next;
        return false;
    }
    if (stored.isError() && (next.is<TechState::Completed>() || next.is<TechState::Playing>())) return false;
    stored = next;
    return true;
}

void run(const std::function<void()>& reaction) {
    if (reaction) reaction();
}

}  // namespace

TechStateMachine::TechStateMachine(TechStatePolicy policy, TechEngineFields& fields, Owner owner,
                                   TechStateReactions reactions)
    : policy_(policy), fields_(fields), owner_(std::move(owner)), reactions_(std::move(reactions)) {}

bool TechStateMachine::change(const TechState& next, bool allowControl) {
    if (!assignState(fields_.state, next)) return false;
    auto job = [this, next, allowControl] { handle(next, allowControl); };
    if (policy_.hold == TechStatePolicy::Hold::strongly) {
        dispatch::mainQueue().async([owner = owner_().lock(), job] { job(); });
    } else {
        dispatch::mainQueue().async([owner = owner_(), job] {
            if (auto alive = owner.lock()) job();
        });
    }
    return true;
}

void TechStateMachine::handle(const TechState& given, bool allowControl) {
    // A copy: a reaction or the delegate may change the state while this one is handled.
    TechState state = policy_.reported == TechStatePolicy::Reported::given ? given : fields_.state;
    if (allowControl || !policy_.controlFlag) react(state);
    if (auto delegate = fields_.delegate.lock()) delegate->didChangeState(state);
}

void TechStateMachine::react(const TechState& state) const {
    if (reactions_.onlyReported && reactions_.onlyReported(state)) return;
    if (auto ready = state.get<TechState::Ready>()) {
        if (reactions_.ready) reactions_.ready(*ready);
    } else if (state.is<TechState::Seeking>()) {
        run(reactions_.seeking);
    } else if (state.is<TechState::Paused>()) {
        run(reactions_.paused);
    } else if (state.is<TechState::Playing>()) {
        run(reactions_.playing);
    } else if (state.is<TechState::Completed>()) {
        run(reactions_.completed);
    }
}

}  // namespace zuvo
