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
    struct IPhoneSE { ui::Length value; friend bool operator==(const IPhoneSE&, const IPhoneSE&) = default; };
    struct IPhoneX { ui::Length value; friend bool operator==(const IPhoneX&, const IPhoneX&) = default; };
    struct IPod { ui::Length value; friend bool operator==(const IPod&, const IPod&) = default; };
    struct IPadSM { ui::Length value; friend bool operator==(const IPadSM&, const IPadSM&) = default; };
    struct IPadL { ui::Length value; friend bool operator==(const IPadL&, const IPadL&) = default; };
    struct AppleTV { ui::Length value; friend bool operator==(const AppleTV&, const AppleTV&) = default; };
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
    friend bool operator==(const Constraint& a, const Constraint& b) { return a.cases_ == b.cases_; }

private:
    explicit Constraint(Storage storage) : cases_(storage) {}
    static constexpr std::string_view caseNames[] = {"iPhoneSE", "iPhoneX", "iPod", "iPadSM", "iPadL", "appleTV"};
    friend TaggedUnion<Constraint>;
    Storage cases_;
};

}  // namespace zuvo
