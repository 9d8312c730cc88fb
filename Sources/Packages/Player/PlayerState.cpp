/*
 * Compares two player states and renders one as text. Both functions test the cases one after
 * another and fall through to a shared ending for the cases that carry no payload.
 */
#include "Packages/Player/PlayerState.h"

#include "Core/ZuvoFoundation/Extensions/NumberDescription.h"


namespace zuvo {
bool operator==(const PlayerState& a, const PlayerState& b) {
    if (a.caseIndex() != b.caseIndex()) return false;
    if (a.is<PlayerState::Content>() || a.is<PlayerState::Uninitialized>()) return false;
    // Both sides hold the same case from here on, so the unchecked dereferences of b's payload are
    // valid. Two absent durations match; an absent one differs from 30.0.
    if (auto ra = a.get<PlayerState::Ready>()) {
        auto rb = b.get<PlayerState::Ready>();
        return ra->position == rb->position && ra->duration == rb->duration;
    }
    if (auto pa = a.get<PlayerState::Paused>()) return pa->byUI == b.get<PlayerState::Paused>()->byUI;
    if (auto sa = a.get<PlayerState::Seeking>()) return sa->time == b.get<PlayerState::Seeking>()->time;
    if (auto ea = a.get<PlayerState::Error>()) return ea->error.description() == b.get<PlayerState::Error>()->error.description();
    return true;
}

std::string PlayerState::description() const {
    // A content state may hold a null pointer, which prints as "content(nil)".
    if (auto c = get<Content>()) return "content(" + (c->content ? c->content->content().description() : std::string("nil")) + ")";
    if (auto c = get<Ready>()) {
        return "ready(position: " + describeNumber(c->position) +
               ", duration: " + (c->duration ? describeNumber(*c->duration) : std::string("nil")) + ")";
    }
    if (auto c = get<Paused>()) return std::string("paused(byUI: ") + (c->byUI ? "true" : "false") + ")";
    if (auto c = get<Seeking>()) return "seeking(" + describeNumber(c->time) + ")";
    if (auto c = get<Error>()) return "error(" + c->error.description() + ")";
    return caseName();
}

}  // namespace zuvo
