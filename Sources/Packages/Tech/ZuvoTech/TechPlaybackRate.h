#pragma once

#include <string>

namespace zuvo {

/// A requested playback speed: one of the named rates, or a custom one.
///
///     TechPlaybackRate r = TechPlaybackRate::rate1x50;
///     TechPlaybackRate::fromRawValue(0.259f) == TechPlaybackRate::rate0x25
class TechPlaybackRate {
public:
    enum class Case { rate0x25, rate0x50, rate0x75, normal, rate1x25, rate1x50, rate1x75, rate2x, custom };

    static const TechPlaybackRate rate0x25;
    static const TechPlaybackRate rate0x50;
    static const TechPlaybackRate rate0x75;
    static const TechPlaybackRate normal;
    static const TechPlaybackRate rate1x25;
    static const TechPlaybackRate rate1x50;
    static const TechPlaybackRate rate1x75;
    static const TechPlaybackRate rate2x;
    static constexpr TechPlaybackRate custom(float rate) { return TechPlaybackRate(Case::custom, rate); }

    /// The rate for a raw value; never fails: r x 100 truncated toward zero picks a named rate when it
    /// is 25, 50, 75, 100, 125, 150, 175 or 200; any other r gives `custom(r)` when r > 0 and
    /// `normal` otherwise (also for a rate that is not a finite number).
    static TechPlaybackRate fromRawValue(float rate);

    Case caseValue() const { return case_; }
    bool isCustom() const { return case_ == Case::custom; }
    /// The rate of the case, or the custom rate.
    float rawValue() const { return rate_; }
    std::string description() const;

    /// Same case; two custom rates also compare their rates.
    friend bool operator==(const TechPlaybackRate& a, const TechPlaybackRate& b) {
        return a.case_ == b.case_ && (a.case_ != Case::custom || a.rate_ == b.rate_);
    }

private:
    constexpr TechPlaybackRate(Case c, float rate) : case_(c), rate_(rate) {}

    Case case_;
    float rate_;
};

inline constexpr TechPlaybackRate TechPlaybackRate::rate0x25{Case::rate0x25, 0.25f};
inline constexpr TechPlaybackRate TechPlaybackRate::rate0x50{Case::rate0x50, 0.5f};
inline constexpr TechPlaybackRate TechPlaybackRate::rate0x75{Case::rate0x75, 0.75f};
inline constexpr TechPlaybackRate TechPlaybackRate::normal{Case::normal, 1.0f};
inline constexpr TechPlaybackRate TechPlaybackRate::rate1x25{Case::rate1x25, 1.25f};
inline constexpr TechPlaybackRate TechPlaybackRate::rate1x50{Case::rate1x50, 1.5f};
inline constexpr TechPlaybackRate TechPlaybackRate::rate1x75{Case::rate1x75, 1.75f};
inline constexpr TechPlaybackRate TechPlaybackRate::rate2x{Case::rate2x, 2.0f};

}  // namespace zuvo
