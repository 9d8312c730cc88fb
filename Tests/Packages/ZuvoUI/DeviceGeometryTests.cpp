/*
 * Checks the way from a hardware identifier to a layout size: the identifier gives a model, the
 * model a device class, and the class picks a constant from a list of constraints. Tables cover
 * the steps that depend only on their arguments. The tests of the current device use process-wide
 * state instead: an environment variable, the cached model and a class chosen by the host. They
 * must refresh the device after changing the variable, and they unset it and refresh again before
 * they end.
 */
#include "Packages/ZuvoUI/Common/Device.h"
#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/Common/LayoutDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace zuvo {
namespace {

// One row of the table: an identifier and the model, text and class it has to lead to.
struct IdentifierCase {
    const char* identifier;
    Model model;
    const char* rawValue;
    DeviceType type;
};

TEST(ModelTests, IdentifiersMapToTheirModelsRawValuesAndClasses) {
    // Raw values are compared character by character, so the trailing space in "iPad Air " and the
    // spelling "3nd" are part of what is expected. Among the tablets, the minis are small, the
    // 12.9 inch models large and the other ones listed medium.
    const IdentifierCase cases[] = {
        {"iPod7,1", Model::iPod6, "iPod 6", DeviceType::ipod},
        {"iPad3,6", Model::iPad4, "iPad 4", DeviceType::ipadM},
        {"iPad4,1", Model::iPadAir, "iPad Air ", DeviceType::ipadM},
        {"iPad13,18", Model::iPad10, "iPad10", DeviceType::ipadM},
        {"iPad4,4", Model::iPadMini2, "iPad Mini 2", DeviceType::ipadS},
        {"iPad4,1", Model::iPadAir, "iPad Air ", DeviceType::ipadM},
        {"iPad14,2", Model::iPadMini6, "iPad Mini 6", DeviceType::ipadS},
        {"iPad6,4", Model::iPadPro9_7, "iPad Pro 9.7\"", DeviceType::ipadM},
        {"iPad8,10", Model::iPadPro2_11, "iPad Pro 11\" 2nd gen", DeviceType::ipadM},
        {"iPad7,1", Model::iPadPro2_12_9, "iPad Pro 2 12.9\"", DeviceType::ipadL},
        {"iPad13,11", Model::iPadPro5_12_9, "iPad Pro 5 12.9\"", DeviceType::ipadL},
        {"iPhone8,4", Model::iPhoneSE, "iPhone SE", DeviceType::iphoneSE},
        {"iPhone12,8", Model::iPhoneSE2, "iPhone SE 2nd gen", DeviceType::iphoneSE},
        {"iPhone14,6", Model::iPhoneSE3, "iPhone SE 3nd gen", DeviceType::iphoneSE},
        {"iPhone10,6", Model::iPhoneX, "iPhone X", DeviceType::iphone},
        {"iPhone14,2", Model::iPhone13Pro, "iPhone 13 Pro", DeviceType::iphone},
        {"iPhone16,2", Model::iPhone15ProMax, "iPhone 15 Pro Max", DeviceType::iphone},
        {"AppleTV6,2", Model::appleTV4K, "Apple TV 4K", DeviceType::appleTV},
        {"AppleTV11,1", Model::appleTV24K, "Apple TV 4K 2gen", DeviceType::appleTV},
        {"x86_64", Model::simulator, "simulator/sandbox", DeviceType::unknown},
        {"i386", Model::simulator, "simulator/sandbox", DeviceType::unknown},
    };
    for (const auto& c : cases) {
        auto model = Model::fromIdentifier(c.identifier);
        ASSERT_TRUE(model.has_value()) << c.identifier;
        EXPECT_EQ(*model, c.model) << c.identifier;
        EXPECT_EQ(model->rawValue(), c.rawValue) << c.identifier;
        EXPECT_EQ(model->type(), c.type) << c.identifier;
    }
    // Matching is exact. "iphone14,6" differs from a known identifier only in case and "iPhone14,6
    // " only by a trailing space, yet neither may be found.
    for (const char* unknown : {"iPhone17,1", "iPad99,1", "", "iphone14,6", "iPhone14,6 "})
        EXPECT_FALSE(Model::fromIdentifier(unknown).has_value()) << unknown;
}

TEST(ModelTests, RawValuesAreDistinctAndReadBack) {
    std::set<std::string> seen;
    // The cast relies on the cases being numbered from 0 to caseCount - 1 without gaps.
    for (int i = 0; i < Model::caseCount; ++i) {
        Model m(static_cast<Model::Case>(i));
        // insert reports false for a text already seen. Two models sharing a raw value could not
        // both be read back from it.
        EXPECT_TRUE(seen.insert(std::string(m.rawValue())).second) << m.rawValue();
        auto back = Model::fromRawValue(m.rawValue());
        ASSERT_TRUE(back.has_value()) << m.rawValue();
        EXPECT_EQ(*back, m);
    }
    EXPECT_FALSE(Model::fromRawValue("iPad Air").has_value());  // the raw value ends with a space
    EXPECT_FALSE(Model::fromRawValue("iPhone 16").has_value());
    EXPECT_EQ(Model(Model::unrecognized).rawValue(), "?unrecognized?");
    EXPECT_EQ(Model(Model::unrecognized).type(), DeviceType::unknown);
}

TEST(ModelTests, RecognitionUsesTheSimulatorVariableOnlyOnASimulator) {
    // The first argument is the machine and the second the simulator variable. On a simulator
    // machine the variable names the device, but if it is absent, unknown or itself a simulator
    // name, the result stays simulator.
    EXPECT_EQ(Model::recognize("x86_64", "iPhone14,6"), Model::iPhoneSE3);
    EXPECT_EQ(Model::recognize("arm64", "iPad7,1"), Model::iPadPro2_12_9);
    EXPECT_EQ(Model::recognize("x86_64", std::nullopt), Model::simulator);
    EXPECT_EQ(Model::recognize("x86_64", "Pixel 7"), Model::simulator);
    EXPECT_EQ(Model::recognize("x86_64", "i386"), Model::simulator);
    // A real device identifier wins over the variable, and the unknown phone on the next line does
    // not fall back to it either.
    EXPECT_EQ(Model::recognize("iPhone14,6", "iPad7,1"), Model::iPhoneSE3);
    EXPECT_EQ(Model::recognize("iPhone99,9", "iPhone14,6"), Model::unrecognized);
    EXPECT_EQ(Model::recognize(std::nullopt, "iPhone14,6"), Model::unrecognized);
    // The two bytes are not valid UTF-8, and such a name has to end as unrecognized like other
    // unknown ones.
    EXPECT_EQ(Model::recognize(std::string_view("\xff\xfe", 2), std::nullopt), Model::unrecognized);
}

TEST(DeviceTests, CurrentDeviceReadsTheMachineAndTheSimulatorVariable) {
    // This machine's identifier ("x86_64" or "aarch64") is not a phone, so only the
    // simulator entries can name a device here.
    ::setenv("SIMULATOR_MODEL_IDENTIFIER", "iPhone14,6", 1);
    Device::current().refresh();
    Model model = Device::current().model();
    // The machine's kind is inferred from the outcome: where the variable is honoured, iPhone14,6
    // gives iPhoneSE3. On other machines, such as aarch64, the variable is ignored and the model
    // has to be unrecognized.
    bool simulatorMachine = Model::fromIdentifier("x86_64") && (model == Model::iPhoneSE3);
    if (simulatorMachine) {
        EXPECT_EQ(Device::current().type(), DeviceType::iphoneSE);
        EXPECT_TRUE(Device::current().isIphoneFamily());
        // The list has no entry for the compact phone, so it falls back to the iPhoneX value of
        // 20.
        EXPECT_EQ(forCurrentDevice({Constraint::iPhoneX(20), Constraint::iPadSM(23)}), 20);
    } else {
        EXPECT_EQ(model, Model::unrecognized);
    }
    // The model is kept until refreshed.
    ::setenv("SIMULATOR_MODEL_IDENTIFIER", "AppleTV6,2", 1);
    EXPECT_EQ(Device::current().model(), model);

    ::unsetenv("SIMULATOR_MODEL_IDENTIFIER");
    Device::current().refresh();
    // Holds on both kinds of machine, because the plain simulator and an unrecognized model both
    // have the class unknown.
    EXPECT_EQ(Device::current().type(), DeviceType::unknown);
    EXPECT_FALSE(Device::current().isIphoneFamily());
    // An unrecognised device is laid out as a phone, so no size is 0.
    EXPECT_EQ(forCurrentDevice({Constraint::iPhoneX(20), Constraint::iPadSM(23), Constraint::iPadL(31)}), 20);
    Device::current().refresh();
}

TEST(LayoutDeviceTests, AHostNamedClassWinsAndAnUnknownDeviceLaysOutAsAPhone) {
    const std::vector<Constraint> list = {Constraint::iPhoneSE(36), Constraint::iPhoneX(8), Constraint::iPadSM(54),
                                          Constraint::iPadL(62)};
    // simulated is the variable's value, or empty to unset it, and chosen is what the host sets.
    // laidOut and value are the class and constant that must result.
    struct Case {
        const char* name;
        std::optional<const char*> simulated;
        std::optional<DeviceType> chosen;
        DeviceType laidOut;
        ui::Length value;
    };
    // In the third row the host's choice gives 54 although the variable names a compact phone,
    // which has its own entry of 36. The rows that expect the phone fallback leave the variable
    // unset, so they come out the same on any machine.
    const Case cases[] = {
        {"nothing named, nothing recognised", std::nullopt, std::nullopt, DeviceType::iphone, 8},
        {"a host names a large tablet", std::nullopt, DeviceType::ipadL, DeviceType::ipadL, 62},
        {"a host names a small tablet over the simulated phone", "iPhone14,6", DeviceType::ipadS, DeviceType::ipadS, 54},
        {"naming unknown is like naming nothing", std::nullopt, DeviceType::unknown, DeviceType::iphone, 8},
    };
    for (const auto& c : cases) {
        if (c.simulated) ::setenv("SIMULATOR_MODEL_IDENTIFIER", *c.simulated, 1);
        else ::unsetenv("SIMULATOR_MODEL_IDENTIFIER");
        // Drops the model cached for the previous row, which would otherwise outlive the change of
        // the variable.
        Device::current().refresh();
        LayoutDevice::setType(c.chosen);
        // The choice reads back exactly as set, unknown included. Only type() replaces unknown
        // with the phone class.
        EXPECT_EQ(LayoutDevice::chosenType(), c.chosen) << c.name;
        EXPECT_EQ(LayoutDevice::type(), c.laidOut) << c.name;
        EXPECT_EQ(forCurrentDevice(list), c.value) << c.name;
    }
    // Without a host's choice the simulator variable still picks the class (a compact phone here).
    LayoutDevice::setType(std::nullopt);
    ::setenv("SIMULATOR_MODEL_IDENTIFIER", "iPhone14,6", 1);
    Device::current().refresh();
    if (Device::current().model() == Model::iPhoneSE3) {  // on a machine the table takes for a simulator
        EXPECT_EQ(LayoutDevice::type(), DeviceType::iphoneSE);
        EXPECT_EQ(forCurrentDevice(list), 36);
    }
    ::unsetenv("SIMULATOR_MODEL_IDENTIFIER");
    Device::current().refresh();
}

// A constraint list and the constant each class must get from it. An empty optional means that
// neither the class nor its fallbacks have an entry.
struct ListCase {
    const char* name;
    std::vector<Constraint> list;
    // Per class, in DeviceType order: ipadS, ipadM, ipadL, iphone, iphoneSE, ipod, appleTV, unknown.
    std::array<std::optional<ui::Length>, 8> expected;
};

TEST(GeometryDeterminatorTests, EveryDeviceClassPicksAlongItsFallbackChain) {
    using C = Constraint;
    constexpr std::nullopt_t none = std::nullopt;
    // The rows pin down the fallbacks. With only iPadSM(9), the large tablet and Apple TV get 9,
    // but with only iPadL(7) among the tablet entries the smaller tablets get none. The iPod takes
    // the compact phone's 36 before the iPhoneX value. Phones and tablets do not borrow from each
    // other, and unknown gets nothing. An entry of 0 counts as found, as iPhoneX(0) shows.
    const ListCase cases[] = {
        {"phone and tablets", {C::iPhoneX(20), C::iPadSM(23), C::iPadL(31)}, {23, 23, 31, 20, 20, 20, 31, none}},
        {"compact phone first", {C::iPhoneSE(36), C::iPhoneX(0), C::iPadSM(54), C::iPadL(62)},
         {54, 54, 62, 0, 36, 36, 62, none}},
        {"every case", {C::iPhoneSE(1), C::iPhoneX(2), C::iPod(3), C::iPadSM(4), C::iPadL(5), C::appleTV(6)},
         {4, 4, 5, 2, 1, 3, 6, none}},
        {"small tablets only", {C::iPadSM(9)}, {9, 9, 9, none, none, none, 9, none}},
        {"phone only", {C::iPhoneX(16.5)}, {none, none, none, 16.5, 16.5, 16.5, none, none}},
        {"a repeated case uses its first entry", {C::iPadL(7), C::iPhoneX(1), C::iPadL(8), C::iPhoneX(2)},
         {none, none, 7, 1, 1, 1, 7, none}},
        {"empty", {}, {none, none, none, none, none, none, none, none}},
    };
    // Must stay in the order of the expected columns, since one index runs through both.
    const DeviceType types[] = {DeviceType::ipadS,    DeviceType::ipadM, DeviceType::ipadL,   DeviceType::iphone,
                                DeviceType::iphoneSE, DeviceType::ipod,  DeviceType::appleTV, DeviceType::unknown};
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(GeometryDeterminator(c.list, types[i]).finalConstant, c.expected[i]) << c.name << ", class " << i;
            // forDevice turns a missing entry into 0, so only finalConstant can tell it from an
            // entry whose value is 0.
            EXPECT_EQ(forDevice(c.list, types[i]), c.expected[i].value_or(0)) << c.name << ", class " << i;
        }
    }
}

TEST(ConstraintTests, EqualWhenSameCaseAndValue) {
    EXPECT_EQ(Constraint::iPhoneX(20), Constraint::iPhoneX(20));
    EXPECT_NE(Constraint::iPhoneX(20), Constraint::iPhoneX(21));
    // The same number under another case is a different constraint.
    EXPECT_NE(Constraint::iPhoneX(20), Constraint::iPhoneSE(20));
    EXPECT_TRUE(Constraint::iPadL(3).is<Constraint::IPadL>());
    EXPECT_EQ(Constraint::appleTV(4.5).get<Constraint::AppleTV>()->value, 4.5);
    EXPECT_EQ(Constraint::iPod(2).value(), 2);
}

}  // namespace
}  // namespace zuvo
