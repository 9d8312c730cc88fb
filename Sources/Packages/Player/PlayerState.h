#pragma once

#include "Packages/Player/PlayerContent.h"
#include "Packages/Player/PlayerError.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zuvo {

/// The player's state. Equality is per case: `ready`, `paused` and `seeking` compare their
/// payloads, `error` compares only the error's case, the payload-free cases equal themselves,
/// and `content` and `uninitialized` never equal anything (so they are always published).
class PlayerState : public TaggedUnion<PlayerState> {
public:
    /// A provider delivered content; it is about to be played.
    struct Content {
        PlayerContentPtr content;
    };
    /// The engine loaded the item; playback will start at `position`.
    struct Ready {
        double position;
        std::optional<double> duration;
    };
    /// `byUI` is true when the content player paused by itself (interruption, background).
    struct Paused {
        bool byUI;
    };
    struct Seeking {
        double time;
    };
    struct Error {
        PlayerError error;
    };
    struct Idle {};
    struct Loading {};
    struct Buffering {};
    struct Playing {};
    struct Completed {};
    struct Uninitialized {};

    static PlayerState content(PlayerContentPtr content) { return PlayerState(Content{std::move(content)}); }
    static PlayerState ready(double position, std::optional<double> duration) { return PlayerState(Ready{position, duration}); }
    static PlayerState paused(bool byUI) { return PlayerState(Paused{byUI}); }
    static PlayerState seeking(double time) { return PlayerState(Seeking{time}); }
    static PlayerState error(PlayerError error) { return PlayerState(Error{std::move(error)}); }
    static PlayerState idle() { return PlayerState(Idle{}); }
    static PlayerState loading() { return PlayerState(Loading{}); }
    static PlayerState buffering() { return PlayerState(Buffering{}); }
    static PlayerState playing() { return PlayerState(Playing{}); }
    static PlayerState completed() { return PlayerState(Completed{}); }
    static PlayerState uninitialized() { return PlayerState(Uninitialized{}); }

    bool isError() const { return is<Error>(); }

    /// The textual description logged on each state change, e.g. "ready(position: 0.0, duration: 30.0)".
    std::string description() const;

    friend bool operator==(const PlayerState& a, const PlayerState& b);

private:
    using Storage = std::variant<Content, Ready, Paused, Seeking, Error, Idle, Loading, Buffering, Playing,
                                 Completed, Uninitialized>;
    template <class Case>
    explicit PlayerState(Case c) : cases_(std::move(c)) {}

    static constexpr std::string_view caseNames[] = {
        "content", "ready", "paused", "seeking", "error", "idle", "loading", "buffering", "playing", "completed",
        "uninitialized",
    };
    friend TaggedUnion<PlayerState>;

    Storage cases_;
};

}  // namespace zuvo
