/*
 * Resolves a list of per-device lengths to one value: `pick` turns the device class into an
 * ordered chain of cases, and the templates search the list for them. Both constructors end in
 * `pick`, and the free functions turn a missing value into 0.
 */
#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"

#include "Packages/ZuvoUI/Common/LayoutDevice.h"

namespace zuvo {
namespace {

template <class Case>
std::optional<ui::Length> firstOf(const std::vector<Constraint>& constraints) {
    for (const auto& c : constraints)
        if (c.is<Case>()) return c.get<Case>()->value;
    return std::nullopt;
}

// The order of `Cases` decides, not that of the list: for `ipadL`, a list of `iPadSM(10)`,
// `iPadL(20)` gives 20. The fold runs left to right and stops searching once `found` holds a
// value, even a length of 0.
template <class... Cases>
std::optional<ui::Length> firstCaseFound(const std::vector<Constraint>& constraints) {
    std::optional<ui::Length> found;
    ((found = found ? found : firstOf<Cases>(constraints)), ...);
    return found;
}

std::optional<ui::Length> pick(const std::vector<Constraint>& list, DeviceType type) {
    using C = Constraint;
    switch (type) {
    case DeviceType::ipadS:
    case DeviceType::ipadM: return firstCaseFound<C::IPadSM>(list);
    case DeviceType::ipadL: return firstCaseFound<C::IPadL, C::IPadSM>(list);
    case DeviceType::iphone: return firstCaseFound<C::IPhoneX>(list);
    case DeviceType::iphoneSE: return firstCaseFound<C::IPhoneSE, C::IPhoneX>(list);
    case DeviceType::ipod: return firstCaseFound<C::IPod, C::IPhoneSE, C::IPhoneX>(list);
    case DeviceType::appleTV: return firstCaseFound<C::AppleTV, C::IPadL, C::IPadSM>(list);
    case DeviceType::unknown: break;
    }
    return std::nullopt;
}

}  // namespace

GeometryDeterminator::GeometryDeterminator(const std::vector<Constraint>& constraints)
    : GeometryDeterminator(constraints, LayoutDevice::type()) {}

GeometryDeterminator::GeometryDeterminator(const std::vector<Constraint>& constraints, DeviceType type)
    : finalConstant(pick(constraints, type)) {}

ui::Length forCurrentDevice(const std::vector<Constraint>& constraints) {
    // A caller that must tell a missing value from a real 0 has to read `finalConstant` instead.
    return GeometryDeterminator(constraints).finalConstant.value_or(0);
}

ui::Length forDevice(const std::vector<Constraint>& constraints, DeviceType type) {
    return GeometryDeterminator(constraints, type).finalConstant.value_or(0);
}

}  // namespace zuvo
