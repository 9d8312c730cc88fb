/*
 * Builds player views with the builder and checks two results: the plugins the player then holds,
 * and the views stacked inside the built view. A build turns the builder's records into plugins in
 * rising priority and hands them to the player; their views join the built view later, once it
 * sits in a window and is laid out. Hence the tests read the plugin list straight after building,
 * but add the view to a window and run a layout pass before they look at frames. Where creation or
 * rotation order matters, logging plugins write to a log owned by the test.
 */
#include <gtest/gtest.h>

#include "Public/PlayerView/AudioOnlyPlaceholder.h"

#include "Internal/Plugin/ZuvoPlayerSkinPlugin.h"
#include "Packages/Plugins/ZuvoActivityIndicatorPlugin/ZuvoActivityIndicatorPlugin.h"
#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoBlackoutPlugin.h"
#include "Packages/Plugins/ZuvoStatisticsPlugin/ZuvoStatisticsPlugin.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/ZuvoSubtitlePlugin.h"
#include "Platform/UI/Window.h"
#include "Public/Plugin/ZuvoPlayerErrorPlugin.h"
#include "Public/PlayerView/ZuvoPlayerViewBuilder.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"
#include "Support/VirtualTimeTest.h"
#include "../ZuvoPlayer/AttachPlugins.h"

#include <type_traits>
#include <typeinfo>

namespace zuvo {
namespace {

using Priority = PluginRecord::Priority;

// Checked at compile time, so giving the view a public constructor from a player alone stops this
// file from compiling.
static_assert(!std::is_constructible_v<ZuvoPlayerView, std::shared_ptr<ZuvoPlayer>>,
              "a player view is made only by the builder");

/// A plugin that notes its creation and its geometry changes in a shared log.
struct LoggingPlugin : ViewablePlayerPlugin {
    // The parameter hides the member of the same name and has been moved from by the time the body
    // runs, so the body must read `this->name`. Plain `name` there could be empty.
    LoggingPlugin(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {
        log.push_back("made " + this->name);
    }
    // Hands out the one view made with the plugin, so repeated calls return the same object and
    // tests can compare views by identity.
    std::shared_ptr<ui::View> view() const override { return view_; }
    void changeGeometry(bool portrait) override { log.push_back(name + (portrait ? " portrait" : " landscape")); }

    std::string name;
    // Not owned, and written to again on each geometry change, so it has to outlive the plugin.
    // The tests declare their log ahead of the player for this reason.
    std::vector<std::string>& log;
    std::shared_ptr<ui::View> view_ = ui::View::create();
};

// Returns a recipe, not a plugin: each call of the inner function makes a new one and logs "made"
// plus the name, so the log shows when and in what order a build created its plugins. The name is
// captured by copy, but the log by reference, so the recipe must not outlive the log.
PlayerPluginKind logging(const std::string& name, std::vector<std::string>& log) {
    return {name, [name, &log](const PlayerPtr&, const EventTransmittablePtr&, const PlayerPluginSettingsPtr&) {
                return std::make_shared<LoggingPlugin>(name, log);
            }};
}

class PlayerViewBuilderTest : public test::VirtualTimeTest {
protected:
    // The content factory answers each request with a failure, so the player has no content to
    // show. That is enough here, as these tests look at plugins and views and never load anything.
    std::shared_ptr<ZuvoPlayer> makePlayer() {
        return ZuvoPlayer::create(ZuvoPlayerSettings(false), std::nullopt,
                                  [](const ContentType&, const PlayerTimeouts&, double, bool,
                                     const std::optional<PlayerPreferredQuality>&) -> ContentPlayerResult {
                                      return ContentPlayerResult::failure(ContentPlayerFactoryError::unsupported(""));
                                  });
    }

    // Tests the dynamic type, so a class derived from P also counts. A null plugin gives false.
    template <class P>
    static bool is(const PlayerPluginPtr& plugin) {
        return dynamic_cast<const P*>(plugin.get()) != nullptr;
    }
};

TEST_F(PlayerViewBuilderTest, PrioritiesClampAndOrderUiLevelsThenUserInitiatedThenSystem) {
    // The empty factory is harmless here because the records are only constructed and compared,
    // never built.
    const auto kind = PlayerPluginKind{"x", nullptr};
    // A record clamps the UI level to 0 to 1000 when it is made: 5000 becomes 1000, -3 becomes 0,
    // and 950 is kept.
    EXPECT_EQ(PluginRecord(kind, Priority::ui(5000)).priority, Priority::ui(1000));
    EXPECT_EQ(PluginRecord(kind, Priority::ui(-3)).priority, Priority::ui(0));
    EXPECT_EQ(PluginRecord(kind, Priority::ui(950)).priority.get<Priority::UI>()->level, 950);
    // Each row gives the expected result of both operators. Level 1000 against user-initiated
    // matters most: even the highest UI level stays below it.
    const struct {
        Priority a, b;
        bool less, equal;
    } cases[] = {
        {Priority::ui(1), Priority::ui(2), true, false},         {Priority::ui(2), Priority::ui(2), false, true},
        {Priority::ui(1000), Priority::userInitiated(), true, false}, {Priority::ui(0), Priority::system(), true, false},
        {Priority::userInitiated(), Priority::system(), true, false}, {Priority::system(), Priority::ui(1), false, false},
        {Priority::system(), Priority::system(), false, true},   {Priority::userInitiated(), Priority::ui(5), false, false},
        {Priority::userInitiated(), Priority::userInitiated(), false, true},
    };
    // Checking both operators also covers "greater": where less and equal are both false, as for
    // system against level 1, the first must rank higher.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST_F(PlayerViewBuilderTest, TheDefaultsWithTheSkinAreMadeAndStackedInPriorityOrder) {
    auto player = makePlayer();
    auto view = ZuvoPlayerViewBuilder().build(player);
    // Six plugins, but the statistics plugin at the end adds no view. The six subviews expected
    // further down are the placeholder and the views of the first five plugins.
    ASSERT_EQ(player->plugins().size(), 6u);
    EXPECT_TRUE(is<ZuvoBlackoutPlugin>(player->plugins()[0]));
    EXPECT_TRUE(is<ZuvoSubtitlePlugin>(player->plugins()[1]));
    EXPECT_TRUE(is<ZuvoActivityIndicatorPlugin>(player->plugins()[2]));
    EXPECT_TRUE(is<ZuvoPlayerSkinPlugin>(player->plugins()[3]));
    EXPECT_TRUE(is<ZuvoPlayerErrorPlugin>(player->plugins()[4]));
    EXPECT_TRUE(is<ZuvoStatisticsPlugin>(player->plugins()[5]));

    auto window = ui::Window::create({640, 360});
    window->addSubview(view);
    ui::LayoutConstraint::activate({view->widthAnchor().constraintEqualToConstant(640),
                                    view->heightAnchor().constraintEqualToConstant(360)});
    // Frames hold their final values only after a layout pass, so this has to come before the
    // checks on them.
    window->layoutIfNeeded();
    // Bottom to top: the audio-only placeholder (hidden without content), then blackout,
    // subtitles, activity indicator, skin, error overlay, each filling the view.
    ASSERT_EQ(view->subviews().size(), 6u);
    EXPECT_TRUE(std::dynamic_pointer_cast<AudioOnlyPlaceholder>(view->subviews()[0]));
    EXPECT_TRUE(view->subviews()[0]->isHidden());
    // Subview 0 is the placeholder, so plugin i owns subview i + 1: the skin, plugin 3, is subview
    // 4. The loop stops before plugin 5, which has no view in the stack.
    for (std::size_t i = 0; i < 5; ++i) {
        auto viewable = std::dynamic_pointer_cast<ViewablePlayerPlugin>(player->plugins()[i]);
        EXPECT_EQ(view->subviews()[i + 1], viewable->view()) << i;
        EXPECT_EQ(view->subviews()[i + 1]->frame(), (ui::Rect{0, 0, 640, 360})) << i;
    }
    // Every pass re-adds the views; their constraints do not pile up.
    view->setNeedsLayout();
    window->layoutIfNeeded();
    // The baseline is taken after a repeated pass, not the first, so the comparison is between
    // passes that all find the views already in place.
    const auto constraintsBefore = view->constraints().size();
    // A leak of even one constraint per pass would show up as 20 extra.
    for (int i = 0; i < 20; ++i) {
        view->setNeedsLayout();
        window->layoutIfNeeded();
    }
    EXPECT_EQ(view->constraints().size(), constraintsBefore);
}

// A host that only adds the view gets a laid-out player: the view fills the window and follows
// its resizes, as does the video layer. A host that lays the view out itself turns that off.
TEST_F(PlayerViewBuilderTest, TheViewFillsItsSuperviewAndFollowsItsResizesUnlessTheHostPlacesIt) {
    auto window = ui::Window::create({1280, 720});
    auto player = makePlayer();
    auto view = ZuvoPlayerViewBuilder().build(player);
    window->addSubview(view);
    window->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 1280, 720}));
    EXPECT_EQ(player->layer()->frame(), (ui::Rect{0, 0, 1280, 720}));
    // No constraint was set by the test, so the new frames below come from the view's own filling
    // of its superview.
    window->setFrame({0, 0, 640, 480});
    window->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 640, 480}));
    EXPECT_EQ(player->layer()->frame(), (ui::Rect{0, 0, 640, 480}));

    auto placed = ZuvoPlayerViewBuilder().build(makePlayer());
    // Switched off before the view joins the window, so that the four constraints below alone
    // place it: 20 from the leading edge, 10 from the top, 320 by 180.
    placed->setFillsSuperview(false);
    window->addSubview(placed);
    ui::LayoutConstraint::activate({placed->leadingAnchor().constraintEqualTo(window->leadingAnchor(), 20),
                                    placed->topAnchor().constraintEqualTo(window->topAnchor(), 10),
                                    placed->widthAnchor().constraintEqualToConstant(320),
                                    placed->heightAnchor().constraintEqualToConstant(180)});
    window->layoutIfNeeded();
    EXPECT_EQ(placed->frame(), (ui::Rect{20, 10, 320, 180}));
}

// The skin has its own switch and is not one of the records that clearPlugins removes. Each half
// of the test uses one of the two calls and expects the other's part to stay.
TEST_F(PlayerViewBuilderTest, ClearedDefaultsLeaveTheSkinAloneAndNoSkinLeavesTheFive) {
    auto cleared = makePlayer();
    ZuvoPlayerViewBuilder().clearPlugins().build(cleared);
    ASSERT_EQ(cleared->plugins().size(), 1u);
    EXPECT_TRUE(is<ZuvoPlayerSkinPlugin>(cleared->plugins()[0]));

    auto noSkin = makePlayer();
    ZuvoPlayerViewBuilder().defaultSkin(false).build(noSkin);
    ASSERT_EQ(noSkin->plugins().size(), 5u);
    EXPECT_TRUE(is<ZuvoActivityIndicatorPlugin>(noSkin->plugins()[2]));
    EXPECT_TRUE(is<ZuvoPlayerErrorPlugin>(noSkin->plugins()[3]));  // right above the activity indicator
}

TEST_F(PlayerViewBuilderTest, AttachedRecordsKeepListOrderWithinAPriority) {
    std::vector<std::string> log;
    auto player = makePlayer();
    ZuvoPlayerViewBuilder builder;
    // The records are listed in the reverse of the order expected from the build, so the log can
    // match only if they are sorted by priority.
    builder.clearPlugins().attach({PluginRecord(logging("system", log), Priority::system()),
                                   PluginRecord(logging("user", log), Priority::userInitiated()),
                                   PluginRecord(logging("at950", log), Priority::ui(950)),
                                   PluginRecord(logging("at10", log), Priority::ui(10))});
    builder.build(player);
    EXPECT_EQ(log, (std::vector<std::string>{"made at10", "made at950", "made user", "made system"}));
    // The four attached plugins and the skin. The skin leaves no line in the log, so its place is
    // checked by index.
    ASSERT_EQ(player->plugins().size(), 5u);
    EXPECT_TRUE(is<ZuvoPlayerSkinPlugin>(player->plugins()[2]));  // after the attached level 950
    EXPECT_TRUE(is<LoggingPlugin>(player->plugins()[1]));
    EXPECT_EQ(builder.plugins.size(), 4u) << "the skin's record is not added to the builder's own";
}

// Building again, for the same player or another, makes each record once: the first build's
// plugins on that player are replaced, a host's own plugins stay.
TEST_F(PlayerViewBuilderTest, BuildingTwiceReplacesTheFirstBuildsPlugins) {
    std::vector<std::string> log;
    auto player = makePlayer();
    auto hostOwn = std::make_shared<LoggingPlugin>("host", log);
    // The helper's records hand back this very object instead of making a new one, which lets the
    // test find it again by pointer after both builds.
    test::attachPlugins(player, {hostOwn});  // with a builder of the host's own
    ZuvoPlayerViewBuilder builder;
    builder.clearPlugins().attach({PluginRecord(logging("a", log), Priority::ui(10))});
    const auto skins = [](const ZuvoPlayer& p) {
        return std::count_if(p.plugins().begin(), p.plugins().end(), [](auto& plugin) { return is<ZuvoPlayerSkinPlugin>(plugin); });
    };
    builder.build(player);
    // A copy of the list, not a reference. It keeps the first build's plugins alive, so a plugin
    // of the second build cannot reuse one of their addresses and be mistaken for it.
    const auto first = player->plugins();
    auto view = builder.build(player);
    ASSERT_EQ(player->plugins().size(), 3u);
    EXPECT_EQ(player->plugins()[0], hostOwn);
    EXPECT_EQ(skins(*player), 1);
    // Starts at 1 because index 0 is the host's own plugin, which has to survive the second build.
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_EQ(std::count(player->plugins().begin(), player->plugins().end(), first[i]), 0) << "replaced " << i;
    }

    auto other = makePlayer();
    builder.build(other);
    EXPECT_EQ(other->plugins().size(), 2u);
    EXPECT_EQ(skins(*other), 1);
    EXPECT_EQ(player->plugins().size(), 3u) << "another player's build leaves this one alone";

    auto window = ui::Window::create({360, 640});
    window->addSubview(view);
    ui::LayoutConstraint::activate({view->widthAnchor().constraintEqualToConstant(360),
                                    view->heightAnchor().constraintEqualToConstant(640)});
    window->layoutIfNeeded();
    // One view per plugin (the host's, a and one skin) over the view's own audio-only placeholder.
    EXPECT_EQ(view->subviews().size(), 4u) << "one view per plugin: the host's, a and one skin";
}

TEST_F(PlayerViewBuilderTest, HostViewsAreIgnoredAndRotationReachesViewablePluginsInOrder) {
    std::vector<std::string> log;
    auto player = makePlayer();
    auto view = ZuvoPlayerViewBuilder()
                    .clearPlugins()
                    .defaultSkin(false)
                    .attach({PluginRecord(logging("b", log), Priority::ui(20)),
                             PluginRecord(logging("a", log), Priority::ui(10))})
                    .build(player);
    auto host = ui::View::create();
    // Tries each way of inserting a view, the last two with no sibling to refer to. None may
    // change the stack.
    view->addSubview(host);
    view->insertSubview(host, 0);
    view->insertSubviewAbove(host, nullptr);
    view->insertSubviewBelow(host, nullptr);
    // Only the view's own audio-only placeholder is there.
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<AudioOnlyPlaceholder>(view->subviews()[0]));
    EXPECT_EQ(host->superview(), nullptr);

    auto window = ui::Window::create({360, 640});
    window->addSubview(view);
    // Drops the lines logged while building and joining the window, so that what follows holds
    // rotation lines alone.
    log.clear();
    ui::TraitCollection landscape;
    // A compact vertical size class is reported to plugins as landscape, a regular one as
    // portrait. The calls arrive within setTraitCollection, without a layout pass, and in priority
    // order: "a" at level 10 comes before "b" at 20, although "b" was attached first.
    landscape.verticalSizeClass = ui::UserInterfaceSizeClass::compact;
    window->setTraitCollection(landscape);
    EXPECT_EQ(log, (std::vector<std::string>{"a landscape", "b landscape"}));
    log.clear();
    ui::TraitCollection portrait;
    portrait.verticalSizeClass = ui::UserInterfaceSizeClass::regular;
    window->setTraitCollection(portrait);
    EXPECT_EQ(log, (std::vector<std::string>{"a portrait", "b portrait"}));
}

}  // namespace
}  // namespace zuvo
