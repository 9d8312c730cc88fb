#pragma once

#include "Packages/Tech/ZuvoTech/TechError.h"
#include "Packages/Tech/ZuvoTech/TechQuality.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zuvo {

/// An engine's state. Equality: different cases differ; `loading` equals `loading` and `ready`
/// equals `ready` whatever their payloads; `seeking` compares positions in whole milliseconds
/// (truncated; positions that are not finite or do not fit compare unequal); `error` compares the
/// errors' descriptions; the payload-free cases equal themselves.
class TechState : public TaggedUnion<TechState> {
public:
    struct Loading {
        TechQualityPtr quality;
    };
    /// Absent duration: live content.
    struct Ready {
        std::optional<double> duration;
    };
    struct Seeking {
        double time;
    };
    struct Error {
        TechError error;
    };
    struct Uninitialized {};
    struct Idle {};
    struct Buffering {};
    struct Playing {};
    struct Paused {};
    struct Completed {};

    static TechState loading(TechQualityPtr quality) { return TechState(Loading{std::move(quality)}); }
    static TechState ready(std::optional<double> duration) { return TechState(Ready{duration}); }
    static TechState seeking(double time) { return TechState(Seeking{time}); }
    static TechState error(TechError error) { return TechState(Error{std::move(error)}); }
    static TechState uninitialized() { return TechState(Uninitialized{}); }
    static TechState idle() { return TechState(Idle{}); }
    static TechState buffering() { return TechState(Buffering{}); }
    static TechState playing() { return TechState(Playing{}); }
    static TechState paused() { return TechState(Paused{}); }
    static TechState completed() { return TechState(Completed{}); }

    bool isError() const { return is<Error>(); }

    /// "loading(<id>)", "ready(30.0)", "seeking(12.5)", "error(TechError.loopDuration)", "playing", ...
    std::string description() const;

    friend bool operator==(const TechState& a, const TechState& b);

private:
    using Storage =
        std::variant<Loading, Ready, Seeking, Error, Uninitialized, Idle, Buffering, Playing, Paused, Completed>;
    template <class Case>
    explicit TechState(Case c) : cases_(std::move(c)) {}

    static constexpr std::string_view caseNames[] = {
        "loading", "ready", "seeking", "error", "uninitialized", "idle", "buffering", "playing", "paused",
        "completed",
    };
    friend TaggedUnion<TechState>;

    Storage cases_;
};

}  // namespace zuvo
