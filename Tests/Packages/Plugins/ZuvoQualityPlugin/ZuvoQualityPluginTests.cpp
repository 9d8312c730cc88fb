/*
 * Tests the quality plugin's settings menu against a fake player that publishes a list of
 * qualities and a current one. Sending a list rebuilds the submenu, where each entry has the
 * quality's position as its index and a title from the mapper or from size and bandwidth. Choosing
 * an entry sends a select command to the player, and the active mark follows the current quality
 * by id.
 */
#include "Packages/Plugins/ZuvoQualityPlugin/ZuvoQualityPlugin.h"
#include "Public/Mapper/DefaultQualityTitleMapper.h"
#include "Support/FakePlayer.h"

#include <gtest/gtest.h>

#include <set>

namespace zuvo {
namespace {

// A plain quality record with fixed values, which lets a test choose the id, size and bandwidth
// separately.
struct Quality final : PlayerQualityRecord {
    Quality(std::string id, Size size, std::int64_t bandwidth) : id_(std::move(id)), size_(size), bandwidth_(bandwidth) {}
    std::string id() const override { return id_; }
    Size resolution() const override { return size_; }
    std::int64_t bandwidth() const override { return bandwidth_; }
    std::string id_;
    Size size_;
    std::int64_t bandwidth_;
};

PlayerQualityRecordPtr quality(std::string id, Size size, std::int64_t bandwidth) {
    return std::make_shared<Quality>(std::move(id), size, bandwidth);
}

/// Titles every quality but the one named "skip".
struct SkippingMapper final : QualityTitleMapper {
    std::optional<std::string> map(const PlayerQualityRecord& q) const override {
        // No title means that the plugin should leave the quality out of the menu.
        if (q.id() == "skip") return std::nullopt;
        return "title " + q.id();
    }
};

// Settings of a type the quality plugin doesn't know, used to show that they are treated like no
// settings.
struct OtherSettings final : PlayerPluginSettings {};

class ZuvoQualityPluginTests : public ::testing::Test {
protected:
    // The player is the fixture's own, so values sent before or after this call reach the same
    // plugin.
    std::shared_ptr<ZuvoQualityPlugin> plug(PlayerPluginSettingsPtr settings = nullptr) {
        return ZuvoQualityPlugin::create(player, nullptr, settings);
    }
    /// (index, title) of each submenu entry of the one top entry.
    static std::vector<std::pair<long, std::string>> entries(const ZuvoQualityPlugin& plugin) {
        const auto menu = plugin.menu();
        EXPECT_EQ(menu.size(), 1u);
        // EXPECT doesn't stop the function, so this return keeps menu[0] from being read on an
        // empty list.
        if (menu.empty()) return {};
        EXPECT_EQ(menu[0]->index(), -1);
        EXPECT_EQ(menu[0]->group(), "Qualities");
        EXPECT_EQ(menu[0]->title(), "Settings.quality");  // the host bundle has no such text here
        std::vector<std::pair<long, std::string>> out;
        const auto element = menu[0]->element();
        for (const auto& entry : element.get<PlayerSettingsElementRecord::Submenu>()->records) {
            // This makes the helper fit for tests that send no current quality. Tests of the
            // active mark read the entries through entry() instead.
            EXPECT_FALSE(entry->isActive()) << "these players have no current quality";
            EXPECT_EQ(entry->group(), "Qualities");
            out.emplace_back(entry->index(), entry->title());
        }
        return out;
    }
    // Reads the menu afresh on each call, so the result belongs to the latest rebuild. A bad i
    // makes at() throw, but the top entry must exist.
    static PlayerSettingsRecordPtr entry(const ZuvoQualityPlugin& plugin, std::size_t i) {
        return plugin.menu()[0]->element().get<PlayerSettingsElementRecord::Submenu>()->records.at(i);
    }

    std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
};

TEST_F(ZuvoQualityPluginTests, DefaultMapperTitlesWithIndexes) {
    // Sent before the plugin is created, so this also checks that an existing list is picked up at
    // creation.
    player->_qualities.send({quality("a", {1280, 720}, 3500000), quality("b", {640, 360}, 1200000)});
    auto mapper = std::make_shared<DefaultQualityTitleMapper>(VideoQualityTitleFormat::eng, std::nullopt);
    auto plugin = plug(std::make_shared<ZuvoQualityPlugin::Settings>(mapper));
    EXPECT_EQ(entries(*plugin), (std::vector<std::pair<long, std::string>>{{0, "HD"}, {1, "SD low"}}));
}

TEST_F(ZuvoQualityPluginTests, WithoutAMapperThePluginTitlesBySizeAndBandwidth) {
    // Null settings and settings of another type must both lead to the built-in titles, such as
    // "1920.0 x 1080.0 (8000000)".
    for (const auto& settings : {PlayerPluginSettingsPtr(), PlayerPluginSettingsPtr(std::make_shared<OtherSettings>())}) {
        auto plugin = plug(settings);
        EXPECT_EQ(entries(*plugin), (std::vector<std::pair<long, std::string>>{})) << "an empty submenu at first";
        player->_qualities.send({quality("a", {1920, 1080}, 8000000), quality("b", {0, 0}, 0)});
        EXPECT_EQ(entries(*plugin), (std::vector<std::pair<long, std::string>>{{0, "1920.0 x 1080.0 (8000000)"},
                                                                              {1, "0.0 x 0.0 (0)"}}));
        // The player outlives the loop pass, so its list is emptied for the next plugin to start
        // with an empty submenu.
        player->_qualities.send({});
    }
}

TEST_F(ZuvoQualityPluginTests, UntitledQualitiesAreLeftOutWithoutRenumbering) {
    auto plugin = plug(std::make_shared<ZuvoQualityPlugin::Settings>(std::make_shared<SkippingMapper>()));
    player->_qualities.send({quality("x", {}, 1), quality("skip", {}, 2), quality("z", {}, 3)});
    // The index is the place in the player's list, not in the menu: "skip" was at 1, so the
    // entries keep 0 and 2.
    EXPECT_EQ(entries(*plugin), (std::vector<std::pair<long, std::string>>{{0, "title x"}, {2, "title z"}}));
}

TEST_F(ZuvoQualityPluginTests, ChoosingAnEntrySelectsItsQuality) {
    auto plugin = plug();
    player->_qualities.send({quality("low", {640, 360}, 1), quality("high", {1280, 720}, 2)});
    // Held on purpose through the rebuild and the plugin's end below, as a host might hold a menu
    // entry.
    const auto high = entry(*plugin, 1);
    high->element().get<PlayerSettingsElementRecord::Action>()->perform(*high);
    // The top entry carries no quality: choosing it does nothing.
    high->element().get<PlayerSettingsElementRecord::Action>()->perform(*plugin->menu()[0]);
    // Two actions ran but one command was recorded, so the call with the top entry added nothing.
    EXPECT_EQ(player->commands, std::vector<std::string>{"select high"});

    // Collects the ids of the top entry and both submenu entries. A set of three therefore means
    // that no two are equal.
    const auto ids = [&] {
        std::set<std::string> out{plugin->menu()[0]->id()};
        for (std::size_t i = 0; i < 2; ++i) out.insert(entry(*plugin, i)->id());
        return out;
    };
    const auto before = ids();
    EXPECT_EQ(before.size(), 3u);
    // The same qualities are sent again, so new ids can come from the rebuild alone and not from
    // changed data.
    player->_qualities.send({quality("low", {640, 360}, 1), quality("high", {1280, 720}, 2)});
    for (const auto& id : ids()) EXPECT_EQ(before.count(id), 0u) << "new ids on every rebuild";

    // Drops the test's pointer to the plugin while the record and its action are still held.
    plugin.reset();
    high->element().get<PlayerSettingsElementRecord::Action>()->perform(*high);
    EXPECT_EQ(player->commands.size(), 1u) << "the action does nothing once the plugin is gone";
}

TEST_F(ZuvoQualityPluginTests, TheCurrentQualityIsTheActiveEntryAndFollowsThePlayer) {
    auto plugin = plug();
    player->_qualities.send({quality("auto", {}, 0), quality("low", {640, 360}, 1), quality("high", {1280, 720}, 2)});
    // Reads the marks in list order, so the second value belongs to "low", with index 1.
    const auto active = [&] {
        std::vector<bool> out;
        for (std::size_t i = 0; i < 3; ++i) out.push_back(entry(*plugin, i)->isActive());
        return out;
    };
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false})) << "nothing plays yet";
    // The player hands out a new record of the same quality on every change: matched by id.
    player->_currentQuality.send(quality("low", {640, 360}, 1));
    EXPECT_EQ(active(), (std::vector<bool>{false, true, false}));
    // "auto" is matched like the other qualities: its id puts the mark on entry 0 and takes it off
    // entry 1.
    player->_currentQuality.send(quality("auto", {}, 0));
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(plugin->menu()[0]->isActive()) << "the top entry is no choice";
    // A null current quality clears the mark, which brings back the state from before playback.
    player->_currentQuality.send(nullptr);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace zuvo
