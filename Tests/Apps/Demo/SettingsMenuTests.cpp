/*
 * Drives a SettingsMenu by row index and checks its row titles, open state and close callback
 * after each step. The menu is fed Entry records, whose element is an action, a submenu or a
 * separator. A chosen action reports back by pushing its record's title into a vector owned by the
 * test.
 */
#include <gtest/gtest.h>

#include "SettingsMenu.h"

namespace zuvo::demo {
namespace {

struct Entry final : PlayerSettingsRecord {
    Entry(std::string title, bool active, PlayerSettingsElementRecord element)
        : title_(std::move(title)), active_(active), element_(std::move(element)) {}
    std::string id() const override { return title_; }
    long index() const override { return 0; }
    bool isActive() const override { return active_; }
    std::string group() const override { return "test"; }
    std::string title() const override { return title_; }
    PlayerSettingsElementRecord element() const override { return element_; }

    std::string title_;
    bool active_;
    PlayerSettingsElementRecord element_;
};

// The callback holds a reference to chosen, so that vector has to outlive every record made here.
PlayerSettingsRecordPtr action(std::string title, bool active, std::vector<std::string>& chosen) {
    return std::make_shared<Entry>(title, active, PlayerSettingsElementRecord::action([&chosen](const PlayerSettingsRecord& r) {
                                       chosen.push_back(r.title());
                                   }));
}

TEST(SettingsMenu, ShowsEntriesWithMarksOpensSubmenusAndRunsTheChosenAction) {
    std::vector<std::string> chosen;
    int closed = 0;
    auto menu = SettingsMenu::create();
    menu->onClose = [&] { ++closed; };
    auto quality = std::make_shared<Entry>(
        "Quality", false,
        PlayerSettingsElementRecord::submenu({action("Auto", true, chosen), action("720р HD", false, chosen)}));
    // The separator yields no row: three records give two titles, and "Speed 2x" sits at row 1.
    menu->open({quality, std::make_shared<Entry>("—", false, PlayerSettingsElementRecord::separator()),
                action("Speed 2x", false, chosen)});
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->rowTitles(), (std::vector<std::string>{"Quality  >", "   Speed 2x"}));

    ASSERT_TRUE(menu->choose(0));
    // Inside a submenu the Back row takes index 0 and shifts the entries by one, so choose(2)
    // further down picks "720р HD".
    EXPECT_EQ(menu->rowTitles(), (std::vector<std::string>{"<  Back", "\u2022 Auto", "   720р HD"}));
    ASSERT_TRUE(menu->choose(0));  // back to the top level
    EXPECT_EQ(menu->rowTitles(), (std::vector<std::string>{"Quality  >", "   Speed 2x"}));
    ASSERT_TRUE(menu->choose(0));
    ASSERT_TRUE(menu->choose(2));
    EXPECT_EQ(chosen, (std::vector<std::string>{"720р HD"}));
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(menu->choose(5));
}

TEST(SettingsMenu, AnEmptyMenuSaysSoAndClosesOnChoice) {
    auto menu = SettingsMenu::create();
    menu->open({});
    // The placeholder counts as a choosable row. No onClose is set here, so closing must also work
    // without a callback.
    EXPECT_EQ(menu->rowTitles(), (std::vector<std::string>{"   (nothing to choose yet)"}));
    menu->choose(0);
    EXPECT_FALSE(menu->isOpen());
}

}  // namespace
}  // namespace zuvo::demo
