/*
 * Maps hardware identifiers and raw names to models, and models to their names and device classes,
 * all from one constant table. Lookups by identifier go through a hash map built from that table
 * on first use, while lookups by raw name scan the rows. Reading a model's name or class indexes
 * the table directly by the enum value, so the rows must stay in the order of Model::Case.
 * recognize() sits on top: it looks up the machine identifier first and consults the simulated
 * model only when that lookup ends at the simulator row.
 */
#include "Packages/ZuvoUI/Common/Model.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "Core/ZuvoFoundation/Text/TextDecoding.h"

namespace zuvo {
namespace {

// One row of the table. A new model needs a Case in the header and a row at the same position
// here; the identifier map then picks it up without further changes.
struct Entry {
    Model::Case model;
    std::string_view rawValue;
    // May hold several identifiers for one model, or none: unrecognized has an empty list, so no
    // identifier lookup can ever return it.
    std::initializer_list<std::string_view> identifiers;
    // Stays unknown for the simulator and unrecognized rows, which leaves the choice of a layout
    // class to LayoutDevice.
    DeviceType type;
};

// In declaration order: the model, its raw value, the hardware identifiers that map to it
// and its device class.
const Entry kTable[] = {
    {Model::simulator, "simulator/sandbox", {"i386", "x86_64", "arm64"}, DeviceType::unknown},
    {Model::iPod3, "iPod 3", {"iPod3,1"}, DeviceType::ipod},
    {Model::iPod4, "iPod 4", {"iPod4,1"}, DeviceType::ipod},
    {Model::iPod5, "iPod 5", {"iPod5,1"}, DeviceType::ipod},
    {Model::iPod6, "iPod 6", {"iPod7,1"}, DeviceType::ipod},
    {Model::iPod7, "iPod 7", {"iPod9,1"}, DeviceType::ipod},
    {Model::iPad4, "iPad 4", {"iPad3,4", "iPad3,5", "iPad3,6"}, DeviceType::ipadM},
    {Model::iPadAir, "iPad Air ", {"iPad4,1", "iPad4,2", "iPad4,3"}, DeviceType::ipadM},
    {Model::iPadAir2, "iPad Air 2", {"iPad5,3", "iPad5,4"}, DeviceType::ipadM},
    {Model::iPadAir3, "iPad Air 3", {"iPad11,3", "iPad11,4"}, DeviceType::ipadM},
    {Model::iPadAir4, "iPad Air 4", {"iPad13,1", "iPad13,2"}, DeviceType::ipadM},
    {Model::iPadAir5, "iPad Air 5", {"iPad13,16", "iPad13,17"}, DeviceType::ipadM},
    {Model::iPad5, "iPad 5", {"iPad6,11", "iPad6,12"}, DeviceType::ipadM},
    {Model::iPad6, "iPad 6", {"iPad7,5", "iPad7,6"}, DeviceType::ipadM},
    {Model::iPad7, "iPad 7", {"iPad7,11", "iPad7,12"}, DeviceType::ipadM},
    {Model::iPad8, "iPad 8", {"iPad11,6", "iPad11,7"}, DeviceType::ipadM},
    {Model::iPad9, "iPad 9", {"iPad12,1", "iPad12,2"}, DeviceType::ipadM},
    {Model::iPad10, "iPad10", {"iPad13,18", "iPad13,19"}, DeviceType::ipadM},
    {Model::iPadMini, "iPad Mini", {"iPad2,5", "iPad2,6", "iPad2,7"}, DeviceType::ipadS},
    {Model::iPadMini2, "iPad Mini 2", {"iPad4,4", "iPad4,5", "iPad4,6"}, DeviceType::ipadS},
    {Model::iPadMini3, "iPad Mini 3", {"iPad4,7", "iPad4,8", "iPad4,9"}, DeviceType::ipadS},
    {Model::iPadMini4, "iPad Mini 4", {"iPad5,1", "iPad5,2"}, DeviceType::ipadS},
    {Model::iPadMini5, "iPad Mini 5", {"iPad11,1", "iPad11,2"}, DeviceType::ipadS},
    {Model::iPadMini6, "iPad Mini 6", {"iPad14,1", "iPad14,2"}, DeviceType::ipadS},
    {Model::iPadPro9_7, "iPad Pro 9.7\"", {"iPad6,3", "iPad6,4"}, DeviceType::ipadM},
    {Model::iPadPro10_5, "iPad Pro 10.5\"", {"iPad7,3", "iPad7,4"}, DeviceType::ipadM},
    {Model::iPadPro11, "iPad Pro 11\"", {"iPad8,1", "iPad8,2", "iPad8,3", "iPad8,4"}, DeviceType::ipadM},
    {Model::iPadPro2_11, "iPad Pro 11\" 2nd gen", {"iPad8,9", "iPad8,10"}, DeviceType::ipadM},
    {Model::iPadPro3_11, "iPad Pro 11\" 3rd gen", {"iPad13,4", "iPad13,5", "iPad13,6", "iPad13,7"}, DeviceType::ipadM},
    {Model::iPadPro4_11, "iPad Pro 11\" 4th gen", {"iPad14,3", "iPad14,4"}, DeviceType::ipadM},
    {Model::iPadPro12_9, "iPad Pro 12.9\"", {"iPad6,7", "iPad6,8"}, DeviceType::ipadL},
    {Model::iPadPro2_12_9, "iPad Pro 2 12.9\"", {"iPad7,1", "iPad7,2"}, DeviceType::ipadL},
    {Model::iPadPro3_12_9, "iPad Pro 3 12.9\"", {"iPad8,5", "iPad8,6", "iPad8,7", "iPad8,8"}, DeviceType::ipadL},
    {Model::iPadPro4_12_9, "iPad Pro 4 12.9\"", {"iPad8,11", "iPad8,12"}, DeviceType::ipadL},
    {Model::iPadPro5_12_9, "iPad Pro 5 12.9\"", {"iPad13,8", "iPad13,9", "iPad13,10", "iPad13,11"}, DeviceType::ipadL},
    {Model::iPadPro6_12_9, "iPad Pro 6 12.9\"", {"iPad14,5", "iPad14,6"}, DeviceType::ipadL},
    {Model::iPhone6, "iPhone 6", {"iPhone7,2"}, DeviceType::iphone},
    {Model::iPhone6Plus, "iPhone 6 Plus", {"iPhone7,1"}, DeviceType::iphone},
    {Model::iPhone6S, "iPhone 6S", {"iPhone8,1"}, DeviceType::iphone},
    {Model::iPhone6SPlus, "iPhone 6S Plus", {"iPhone8,2"}, DeviceType::iphone},
    {Model::iPhoneSE, "iPhone SE", {"iPhone8,4"}, DeviceType::iphoneSE},
    {Model::iPhone7, "iPhone 7", {"iPhone9,1", "iPhone9,3"}, DeviceType::iphone},
    {Model::iPhone7Plus, "iPhone 7 Plus", {"iPhone9,2", "iPhone9,4"}, DeviceType::iphone},
    {Model::iPhone8, "iPhone 8", {"iPhone10,1", "iPhone10,4"}, DeviceType::iphone},
    {Model::iPhone8Plus, "iPhone 8 Plus", {"iPhone10,2", "iPhone10,5"}, DeviceType::iphone},
    {Model::iPhoneX, "iPhone X", {"iPhone10,3", "iPhone10,6"}, DeviceType::iphone},
    {Model::iPhoneXS, "iPhone XS", {"iPhone11,2"}, DeviceType::iphone},
    {Model::iPhoneXSMax, "iPhone XS Max", {"iPhone11,4", "iPhone11,6"}, DeviceType::iphone},
    {Model::iPhoneXR, "iPhone XR", {"iPhone11,8"}, DeviceType::iphone},
    {Model::iPhone11, "iPhone 11", {"iPhone12,1"}, DeviceType::iphone},
    {Model::iPhone11Pro, "iPhone 11 Pro", {"iPhone12,3"}, DeviceType::iphone},
    {Model::iPhone11ProMax, "iPhone 11 Pro Max", {"iPhone12,5"}, DeviceType::iphone},
    {Model::iPhoneSE2, "iPhone SE 2nd gen", {"iPhone12,8"}, DeviceType::iphoneSE},
    {Model::iPhone12Mini, "iPhone 12 Mini", {"iPhone13,1"}, DeviceType::iphone},
    {Model::iPhone12, "iPhone 12", {"iPhone13,2"}, DeviceType::iphone},
    {Model::iPhone12Pro, "iPhone 12 Pro", {"iPhone13,3"}, DeviceType::iphone},
    {Model::iPhone12ProMax, "iPhone 12 Pro Max", {"iPhone13,4"}, DeviceType::iphone},
    {Model::iPhone13Mini, "iPhone 13 Mini", {"iPhone14,4"}, DeviceType::iphone},
    {Model::iPhone13, "iPhone 13", {"iPhone14,5"}, DeviceType::iphone},
    {Model::iPhone13Pro, "iPhone 13 Pro", {"iPhone14,2"}, DeviceType::iphone},
    {Model::iPhone13ProMax, "iPhone 13 Pro Max", {"iPhone14,3"}, DeviceType::iphone},
    {Model::iPhone14, "iPhone 14", {"iPhone14,7"}, DeviceType::iphone},
    {Model::iPhone14Plus, "iPhone 14 Plus", {"iPhone14,8"}, DeviceType::iphone},
    {Model::iPhone14Pro, "iPhone 14 Pro", {"iPhone15,2"}, DeviceType::iphone},
    {Model::iPhone14ProMax, "iPhone 14 Pro Max", {"iPhone15,3"}, DeviceType::iphone},
    {Model::iPhoneSE3, "iPhone SE 3nd gen", {"iPhone14,6"}, DeviceType::iphoneSE},
    {Model::iPhone15, "iPhone 15", {"iPhone15,4"}, DeviceType::iphone},
    {Model::iPhone15Plus, "iPhone 15 Plus", {"iPhone15,5"}, DeviceType::iphone},
    {Model::iPhone15Pro, "iPhone 15 Pro", {"iPhone16,1"}, DeviceType::iphone},
    {Model::iPhone15ProMax, "iPhone 15 Pro Max", {"iPhone16,2"}, DeviceType::iphone},
    {Model::appleTV1, "Apple TV 1gen", {"AppleTV1,1"}, DeviceType::appleTV},
    {Model::appleTV2, "Apple TV 2gen", {"AppleTV2,1"}, DeviceType::appleTV},
    {Model::appleTV3, "Apple TV 3gen", {"AppleTV3,1", "AppleTV3,2"}, DeviceType::appleTV},
    {Model::appleTV4, "Apple TV 4gen", {"AppleTV5,3"}, DeviceType::appleTV},
    {Model::appleTV4K, "Apple TV 4K", {"AppleTV6,2"}, DeviceType::appleTV},
    {Model::appleTV24K, "Apple TV 4K 2gen", {"AppleTV11,1"}, DeviceType::appleTV},
    {Model::unrecognized, "?unrecognized?", {}, DeviceType::unknown},
};
// Compares only the number of rows with the number of cases. The order has to be kept by hand,
// because two swapped rows would still compile and exchange their names and classes.
static_assert(std::size(kTable) == Model::caseCount);

// Built by the first caller and shared afterwards; initialisation of a local static is
// thread-safe. The keys are views of the string literals in kTable, so they stay valid for the
// whole run.
const std::unordered_map<std::string_view, Model::Case>& identifierTable() {
    static const auto table = [] {
        std::unordered_map<std::string_view, Model::Case> map;
        // A model gets one key per identifier: "iPhone10,3" and "iPhone10,6" both lead to iPhoneX.
        // With emplace, an identifier listed twice would keep the model of the earlier row.
        for (const auto& e : kTable)
            for (auto id : e.identifiers) map.emplace(id, e.model);
        return map;
    }();
    return table;
}

}  // namespace

// Compares the whole string exactly, so "iPhone 15" is found and "iphone 15" is not. The raw
// values of simulator and unrecognized are found like the others, so a result does not imply a
// real device.
std::optional<Model> Model::fromRawValue(std::string_view rawValue) {
    for (const auto& e : kTable)
        if (e.rawValue == rawValue) return Model(e.model);
    return std::nullopt;
}

// Needs an exact match too: there is no guess by prefix, so a model missing from the table gives
// no value even when its family is known.
std::optional<Model> Model::fromIdentifier(std::string_view identifier) {
    const auto& table = identifierTable();
    auto it = table.find(identifier);
    if (it == table.end()) return std::nullopt;
    return Model(it->second);
}

// Each input ends in a model, never in an error. For example, "iPhone14,6" gives iPhoneSE3 at
// once, while "arm64" with the simulated "iPad8,5" gives iPadPro3_12_9.
Model Model::recognize(std::optional<std::string_view> machine, std::optional<std::string_view> simulatorModel) {
    if (!machine || !isValidUtf8(*machine)) return unrecognized;
    auto found = fromIdentifier(*machine);
    if (!found) return unrecognized;
    // Only the identifiers of the simulator row ("i386", "x86_64", "arm64") get here. On a real
    // device's identifier the simulated model is ignored, even when the variable is set.
    if (found->rawValue() == "simulator/sandbox") {
        if (simulatorModel) {
            if (auto simulated = fromIdentifier(*simulatorModel)) return *simulated;
        }
        // Reached when no simulated model was given or its identifier is not in the table; the
        // class is then unknown.
        return simulator;
    }
    return *found;
}

// The enum value is the row number: iPod5 is 3 and reads kTable[3]. The view points at a literal,
// so it outlives the Model.
std::string_view Model::rawValue() const { return kTable[value_].rawValue; }

DeviceType Model::type() const { return kTable[value_].type; }

}  // namespace zuvo
