/*
 * Checks what a plugin kind and the plugin base types promise a host, using small plugins defined
 * here. A kind is made from a class, then called with the player, event bus and settings, and the
 * result is cast back to the concrete class to see what reached it. The remaining tests cover the
 * settings fallback, player ownership, geometry changes and the nested records of a settings menu.
 * The fixture's player pointer is the one strong reference that the lifetime test gives up.
 */
#include "Packages/Player/PlayerPluginKind.h"
#include "Packages/ZuvoEventBus/ZuvoEventBus.h"
#include "Platform/UI/View.h"
#include "Support/FakePlayer.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

struct TimeoutSettings final : PlayerPluginSettings {
    double seconds = 2.5;
};
struct OtherSettings final : PlayerPluginSettings {
    double seconds = 9;
};

/// Keeps its player weakly and follows its state over the bus-less path.
class ProbePlugin final : public ViewablePlayerPlugin {
public:
    // Inside the initialisers `settings` names the parameter, so settingsOr sees the incoming
    // record and the member receives the result: that record's values if its type is
    // TimeoutSettings, otherwise the default-built one with 2.5 seconds.
    ProbePlugin(const PlayerPtr& player, const EventTransmittablePtr& eventBus, const PlayerPluginSettingsPtr& settings)
        : player(player), eventBus(eventBus), settings(settingsOr(settings, TimeoutSettings())),
          view_(ui::View::create(ui::Rect{0, 0, 40, 30})) {}

    std::shared_ptr<ui::View> view() const override { return view_; }

    std::weak_ptr<Player> player;
    EventTransmittablePtr eventBus;
    TimeoutSettings settings;

private:
    std::shared_ptr<ui::View> view_;
};

class MenuPlugin final : public SettingsPlayerPlugin, public ViewablePlayerPlugin {
public:
    // The flag is set here and nowhere else, so it tells a plugin made through this function from
    // one built by the constructor. The constructor has to stay public and free of arguments for
    // make_shared.
    static std::shared_ptr<MenuPlugin> create(const PlayerPtr&, const EventTransmittablePtr&,
                                              const PlayerPluginSettingsPtr&) {
        auto made = std::make_shared<MenuPlugin>();
        made->madeByCreate = true;
        return made;
    }
    std::vector<PlayerSettingsRecordPtr> menu() const override { return {}; }
    std::shared_ptr<ui::View> view() const override { return nullptr; }
    // Each call is recorded in order, so a test can check both that the turn arrived and which
    // value it carried.
    void changeGeometry(bool portrait) override { turns.push_back(portrait); }

    bool madeByCreate = false;
    std::vector<bool> turns;
};

class Entry final : public PlayerSettingsRecord {
public:
    Entry(std::string id, PlayerSettingsElementRecord element) : id_(std::move(id)), element_(std::move(element)) {}
    std::string id() const override { return id_; }
    long index() const override { return 0; }
    bool isActive() const override { return false; }
    std::string group() const override { return "quality"; }
    std::string title() const override { return id_; }
    PlayerSettingsElementRecord element() const override { return element_; }

private:
    std::string id_;
    PlayerSettingsElementRecord element_;
};

struct Fixture {
    std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
    EventTransmittablePtr bus = std::make_shared<ZuvoEventBus>("bus");
};

TEST(PluginContractTests, AKindMakesAFreshPluginFromTheThreeArgumentsEachTime) {
    Fixture f;
    auto kind = PlayerPluginKind::of<ProbePlugin>();
    // The name is fully qualified and includes the unnamed namespace; renaming or moving the class
    // changes this string.
    EXPECT_EQ(kind.name, "zuvo::(anonymous namespace)::ProbePlugin");
    auto first = std::dynamic_pointer_cast<ProbePlugin>(kind.make(f.player, f.bus, nullptr));
    auto second = std::dynamic_pointer_cast<ProbePlugin>(kind.make(f.player, f.bus, nullptr));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->player.lock(), f.player);
    EXPECT_EQ(first->eventBus, f.bus);
}

TEST(PluginContractTests, AKindPrefersTheClassesOwnCreate) {
    Fixture f;
    auto made = std::dynamic_pointer_cast<MenuPlugin>(PlayerPluginKind::of<MenuPlugin>().make(f.player, f.bus, nullptr));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->madeByCreate);
    // Converting to PlayerPluginPtr first drops the concrete type, so each cast must find its
    // interface at run time, as a host holding plain plugins would.
    EXPECT_TRUE(std::dynamic_pointer_cast<SettingsPlayerPlugin>(PlayerPluginPtr(made)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ViewablePlayerPlugin>(PlayerPluginPtr(made)));
}

TEST(PluginContractTests, SettingsOfTheOwnTypeAreUsedAndAnyOtherRecordFallsBackToDefaults) {
    Fixture f;
    auto own = std::make_shared<TimeoutSettings>();
    own->seconds = 4;
    struct Case {
        const char* name;
        PlayerPluginSettingsPtr settings;
        double seconds;
    };
    const Case cases[] = {
        {"own type", own, 4},
        {"another plugin's type", std::make_shared<OtherSettings>(), 2.5},
        {"absent", nullptr, 2.5},
    };
    for (const auto& c : cases) EXPECT_EQ(ProbePlugin(f.player, f.bus, c.settings).settings.seconds, c.seconds) << c.name;
}

TEST(PluginContractTests, APluginDoesNotKeepItsPlayerAlive) {
    Fixture f;
    auto plugin = PlayerPluginKind::of<ProbePlugin>().make(f.player, f.bus, nullptr);
    std::weak_ptr<test::FakePlayer> watch = f.player;
    // This drops the last strong reference while `plugin` is still alive. Had the plugin kept a
    // shared pointer, `watch` would not expire.
    f.player.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(std::dynamic_pointer_cast<ProbePlugin>(plugin)->player.expired());
}

TEST(PluginContractTests, AViewablePluginWithoutItsOwnGeometryLeavesItsViewAlone) {
    Fixture f;
    ProbePlugin plugin(f.player, f.bus, nullptr);
    // The call goes through the base type because ProbePlugin has no changeGeometry of its own;
    // the inherited one must leave the 40 by 30 frame as it was.
    ViewablePlayerPlugin& viewable = plugin;
    viewable.changeGeometry(false);
    EXPECT_EQ(plugin.view()->frame(), (ui::Rect{0, 0, 40, 30}));
    MenuPlugin turning;
    static_cast<ViewablePlayerPlugin&>(turning).changeGeometry(true);
    EXPECT_EQ(turning.turns, std::vector<bool>{true});
}

TEST(PluginContractTests, AnActionRunsWithTheChosenEntryAndSubmenusHoldTheirEntries) {
    std::string chosen;
    auto action = std::make_shared<Entry>(
        "720p", PlayerSettingsElementRecord::action([&](const PlayerSettingsRecord& record) { chosen = record.id(); }));
    auto divider = std::make_shared<Entry>("divider", PlayerSettingsElementRecord::separator());
    Entry submenu("quality", PlayerSettingsElementRecord::submenu({action, divider}));

    // element() returns by value and get() points into that value, so the copy must be held in a
    // local for as long as `list` is used.
    const auto element = submenu.element();
    const auto* list = element.get<PlayerSettingsElementRecord::Submenu>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->records.size(), 2u);
    EXPECT_TRUE(list->records[1]->element().is<PlayerSettingsElementRecord::Separator>());
    const auto first = list->records[0]->element();
    // The callback receives the record passed to perform, not one stored in the action, so the
    // caller hands over the entry that was chosen.
    first.get<PlayerSettingsElementRecord::Action>()->perform(*list->records[0]);
    EXPECT_EQ(chosen, "720p");
}

}  // namespace
}  // namespace zuvo
