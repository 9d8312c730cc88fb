/*
 * Drives the audio plugin through a fake player and reads back the settings menu it offers. A test
 * sets the player's tracks, lets the plugin rebuild by sending a state or by creating it afresh,
 * and then compares the submenu. Choosing an entry runs its action, which is checked through the
 * commands the fake player recorded.
 */
#include "Packages/Plugins/ZuvoAudioPlugin/ZuvoAudioPlugin.h"
#include "Support/FakePlayer.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using Submenu = PlayerSettingsElementRecord::Submenu;

class ZuvoAudioPluginTests : public ::testing::Test {
protected:
    /// "title" of each entry, with "*" after the active one.
    static std::vector<std::string> entries(const ZuvoAudioPlugin& plugin) {
        std::vector<std::string> out;
        const auto menu = plugin.menu();
        // No menu at all is a valid result, expected when there are fewer than two tracks, so it
        // gives an empty list and not a failure.
        if (menu.empty()) return out;
        EXPECT_EQ(menu.size(), 1u);
        EXPECT_FALSE(menu[0]->isActive());
        // The loop below reads the records through this local, so it has to stay alive until the
        // loop ends.
        const auto element = menu[0]->element();
        for (const auto& entry : element.get<Submenu>()->records) {
            EXPECT_EQ(entry->group(), "Audio");
            out.push_back(entry->title() + (entry->isActive() ? "*" : ""));
        }
        return out;
    }

    std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
};

TEST_F(ZuvoAudioPluginTests, OffersAChoiceOnlyWhenThereIsOneAndFollowsTheStates) {
    const PlayerAudioTrack english{"en:English", "English", "en", true};
    const PlayerAudioTrack russian{"ru:Русский", "Русский", "ru", false};
    const PlayerAudioTrack unnamed{"de:", "", "de", false};
    const struct {
        std::vector<PlayerAudioTrack> tracks;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, {}},
        {{english}, {}},
        {{english, russian}, {"English*", "Русский"}},
        {{english, russian, unnamed}, {"English*", "Русский", "de"}},
    };
    // One plugin serves all the cases, so each pass must leave it with an empty menu for the next.
    auto plugin = ZuvoAudioPlugin::create(player, nullptr, nullptr);
    for (const auto& c : cases) {
        player->tracks = c.tracks;
        EXPECT_EQ(entries(*plugin), std::vector<std::string>{}) << "unchanged until the state moves";
        // Sending a state makes the plugin read the tracks again. In the last case the third track
        // has an empty title, so its entry shows the language code "de".
        player->_state.send(PlayerState::idle());
        EXPECT_EQ(entries(*plugin), c.expected);
        player->tracks.clear();
        // The tracks are already cleared, so this state change empties the menu and the next
        // case's first check holds.
        player->_state.send(PlayerState::uninitialized());
    }
}

TEST_F(ZuvoAudioPluginTests, ChoosingAnEntrySelectsItsTrackAndTheTitleIsLocalized) {
    for (const auto& [locale, title] : {std::pair{PlayerLocale::eng, "Audio"}, std::pair{PlayerLocale::rus, "Аудио"}}) {
        player->playerLocale = locale;
        player->tracks = {{"en:English", "English", "en", false}, {"ru:Русский", "Русский", "ru", true}};
        player->commands.clear();
        // Created after the locale and tracks are set, because the menu is read straight away with
        // no state sent in between.
        auto plugin = ZuvoAudioPlugin::create(player, nullptr, nullptr);
        ASSERT_EQ(plugin->menu().size(), 1u);
        EXPECT_EQ(plugin->menu()[0]->title(), title);
        const auto records = plugin->menu()[0]->element().get<Submenu>()->records;
        ASSERT_EQ(records.size(), 2u);
        // The flags are changed before the action runs, because the menu is expected to show the
        // new mark right after it.
        player->tracks[0].isCurrent = true;  // what the player reports once it switched
        player->tracks[1].isCurrent = false;
        records[0]->element().get<PlayerSettingsElementRecord::Action>()->perform(*records[0]);
        EXPECT_EQ(player->commands, std::vector<std::string>{"audio en:English"});
        EXPECT_EQ(entries(*plugin), (std::vector<std::string>{"English*", "Русский"}))
            << "marked at once: a switch in place changes no state";
    }
}

}  // namespace
}  // namespace zuvo
