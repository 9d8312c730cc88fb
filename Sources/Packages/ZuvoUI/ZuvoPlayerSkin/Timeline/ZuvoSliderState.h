#pragma once

#include <variant>

namespace zuvo {

/// What the user does with the timeline: a drag `started`, the thumb `updating` at a position,
/// or a drag or tap `finished` at a position (seconds).
class ZuvoSliderState {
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

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value_); }
    template <class Case>
    const Case* get() const { return std::get_if<Case>(&value_); }

    friend bool operator==(const ZuvoSliderState&, const ZuvoSliderState&) = default;

private:
    template <class Case>
    explicit ZuvoSliderState(Case c) : value_(c) {}
    std::variant<Updating, Finished, Started> value_;
};

}  // namespace zuvo
