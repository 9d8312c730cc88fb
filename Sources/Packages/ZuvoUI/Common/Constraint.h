#pragma once

#include "Platform/UI/Geometry.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <string_view>
#include <variant>
#include <vector>

namespace zuvo {

/// One per-device-class length, in points: the value to use on devices of the class that
/// the case names. Interface sizes are lists of these, read with `forCurrentDevice`.
class Constraint : public TaggedUnion<Constraint> {
public:
    struct IPhoneSE {
        static constexpr std::string_view caseName = "iPhoneSE";
        ui::Length value;
        friend bool operator==(const IPhoneSE&, const IPhoneSE&) = default;
    };
    struct IPhoneX {
        static constexpr std::string_view caseName = "iPhoneX";
        ui::Length value;
        friend bool operator==(const IPhoneX&, const IPhoneX&) = default;
    };
    struct IPod {
        static constexpr std::string_view caseName = "iPod";
        ui::Length value;
        friend bool operator==(const IPod&, const IPod&) = default;
    };
    struct IPadSM {
        static constexpr std::string_view caseName = "iPadSM";
        ui::Length value;
        friend bool operator==(const IPadSM&, const IPadSM&) = default;
    };
    struct IPadL {
        static constexpr std::string_view caseName = "iPadL";
        ui::Length value;
        friend bool operator==(const IPadL&, const IPadL&) = default;
    };
    struct AppleTV {
        static constexpr std::string_view caseName = "appleTV";
        ui::Length value;
        friend bool operator==(const AppleTV&, const AppleTV&) = default;
    };
    using Storage = std::variant<IPhoneSE, IPhoneX, IPod, IPadSM, IPadL, AppleTV>;

    static Constraint iPhoneSE(ui::Length value) { return Constraint(IPhoneSE{value}); }
    static Constraint iPhoneX(ui::Length value) { return Constraint(IPhoneX{value}); }
    static Constraint iPod(ui::Length value) { return Constraint(IPod{value}); }
    static Constraint iPadSM(ui::Length value) { return Constraint(IPadSM{value}); }
    static Constraint iPadL(ui::Length value) { return Constraint(IPadL{value}); }
    static Constraint appleTV(ui::Length value) { return Constraint(AppleTV{value}); }

    /// The length, whatever the case.
    ui::Length value() const {
        return std::visit([](const auto& c) { return c.value; }, cases_);
    }
    const Storage& storage() const { return cases_; }

    /// Equal when the same case carries equal values.
    friend bool operator==(const Constraint&, const Constraint&) = default;

private:
    explicit Constraint(Storage storage) : cases_(storage) {}
    friend TaggedUnion<Constraint>;
    Storage cases_;
};

}  // namespace zuvo
