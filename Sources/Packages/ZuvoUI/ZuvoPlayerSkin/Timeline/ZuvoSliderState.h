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
        static constexpr std::string_view caseName = "updating";
        float value;
        friend bool operator==(const Updating&, const Updating&) = default;
    };
    struct Finished {
        static constexpr std::string_view caseName = "finished";
        float value;
        friend bool operator==(const Finished&, const Finished&) = default;
    };
    struct Started {
        static constexpr std::string_view caseName = "started";
        friend bool operator==(const Started&, const Started&) = default;
    };

    static ZuvoSliderState updating(float value) { return ZuvoSliderState(Updating{value}); }
    static ZuvoSliderState finished(float value) { return ZuvoSliderState(Finished{value}); }
    static ZuvoSliderState started() { return ZuvoSliderState(Started{}); }

    friend bool operator==(const ZuvoSliderState&, const ZuvoSliderState&) = default;

private:
    template <class Case>
    explicit ZuvoSliderState(Case c) : cases_(c) {}
    friend TaggedUnion<ZuvoSliderState>;
    std::variant<Updating, Finished, Started> cases_;
};

}  // namespace zuvo
