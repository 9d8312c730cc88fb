#pragma once

#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <string_view>
#include <variant>

namespace zuvo {

/// What the user does with the timeline: a drag `started`, the thumb `updating` at a position,
/// or a drag or tap `finished` at a position (seconds).
class ZuvoSliderState : public TaggedUnion<ZuvoSliderState> {
public:
    struct Updating {
        float value;
        friend bool operator==(const Updating&, const Updating&) = default;
    };
    struct Finished {
        float value;
        friend bool operator==(const Finished&, const Finished&) = default;
    };
    struct Started {
        friend bool operator==(const Started&, const Started&) = default;
    };

    static ZuvoSliderState updating(float value) { return ZuvoSliderState(Updating{value}); }
    static ZuvoSliderState finished(float value) { return ZuvoSliderState(Finished{value}); }
    static ZuvoSliderState started() { return ZuvoSliderState(Started{}); }

    friend bool operator==(const ZuvoSliderState& a, const ZuvoSliderState& b) { return a.cases_ == b.cases_; }

private:
    template <class Case>
    explicit ZuvoSliderState(Case c) : cases_(c) {}
    static constexpr std::string_view caseNames[] = {"updating", "finished", "started"};
    friend TaggedUnion<ZuvoSliderState>;
    std::variant<Updating, Finished, Started> cases_;
};

}  // namespace zuvo
