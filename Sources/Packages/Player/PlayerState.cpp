#include "Packages/Player/PlayerState.h"


namespace zuvo {
namespace {

std::string number(double value) {
    std::string text = std::to_string(value);
    // Trim the fixed six decimals to a readable form, keeping one digit after the point.
    auto dot = text.find('.');
    if (dot == std::string::npos) return text;
    while (text.size() > dot + 2 && text.back() == '0') text.pop_back();
    return text;
}

}  // namespace

bool operator==(const PlayerState& a, const PlayerState& b) {
    if (a.value_.index() != b.value_.index()) return false;
    if (a.is<PlayerState::Content>() || a.is<PlayerState::Uninitialized>()) return false;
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
    if (auto c = get<Content>()) return "content(" + (c->content ? c->content->content().description() : std::string("nil")) + ")";
    if (auto c = get<Ready>()) {
        return "ready(position: " + number(c->position) +
               ", duration: " + (c->duration ? number(*c->duration) : std::string("nil")) + ")";
    }
    if (auto c = get<Paused>()) return std::string("paused(byUI: ") + (c->byUI ? "true" : "false") + ")";
    if (auto c = get<Seeking>()) return "seeking(" + number(c->time) + ")";
    if (auto c = get<Error>()) return "error(" + c->error.description() + ")";
    static const char* names[] = {"", "", "", "", "", "idle", "loading", "buffering", "playing", "completed", "uninitialized"};
    return names[value_.index()];
}

}  // namespace zuvo
