#pragma once

#include "Packages/ZuvoUI/Common/DeviceType.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace zuvo {

/// A device model as its vendor names it, recognised from the hardware identifier.
class Model {
public:
    enum Case : std::uint8_t {
        simulator, iPod3, iPod4, iPod5, iPod6, iPod7,
        iPad4, iPadAir, iPadAir2, iPadAir3, iPadAir4, iPadAir5,
        iPad5, iPad6, iPad7, iPad8, iPad9, iPad10,
        iPadMini, iPadMini2, iPadMini3, iPadMini4, iPadMini5, iPadMini6,
        iPadPro9_7, iPadPro10_5, iPadPro11, iPadPro2_11, iPadPro3_11, iPadPro4_11,
        iPadPro12_9, iPadPro2_12_9, iPadPro3_12_9, iPadPro4_12_9, iPadPro5_12_9, iPadPro6_12_9,
        iPhone6, iPhone6Plus, iPhone6S, iPhone6SPlus, iPhoneSE, iPhone7, iPhone7Plus, iPhone8, iPhone8Plus,
        iPhoneX, iPhoneXS, iPhoneXSMax, iPhoneXR, iPhone11, iPhone11Pro, iPhone11ProMax, iPhoneSE2,
        iPhone12Mini, iPhone12, iPhone12Pro, iPhone12ProMax,
        iPhone13Mini, iPhone13, iPhone13Pro, iPhone13ProMax,
        iPhone14, iPhone14Plus, iPhone14Pro, iPhone14ProMax, iPhoneSE3,
        iPhone15, iPhone15Plus, iPhone15Pro, iPhone15ProMax,
        appleTV1, appleTV2, appleTV3, appleTV4, appleTV4K, appleTV24K,
        unrecognized,
    };
    static constexpr int caseCount = unrecognized + 1;

    constexpr Model(Case value) : value_(value) {}

    /// The case whose raw value is `rawValue`; absent for any other string.
    static std::optional<Model> fromRawValue(std::string_view rawValue);
    /// The case a hardware identifier ("iPhone14,6") belongs to; absent when not in the table.
    static std::optional<Model> fromIdentifier(std::string_view identifier);
    /// Recognition as the device does it: the machine identifier, then, on a simulator, the
    /// simulated model's identifier. An absent or non-UTF-8 machine field is `unrecognized`.
    static Model recognize(std::optional<std::string_view> machine, std::optional<std::string_view> simulatorModel);

    std::string_view rawValue() const;
    /// The device class of the model.
    DeviceType type() const;
    constexpr Case value() const { return value_; }

    friend constexpr bool operator==(Model a, Model b) { return a.value_ == b.value_; }

private:
    Case value_;
};

}  // namespace zuvo

template <>
struct std::hash<zuvo::Model> {
    std::size_t operator()(zuvo::Model m) const noexcept { return std::hash<int>()(m.value()); }
};
