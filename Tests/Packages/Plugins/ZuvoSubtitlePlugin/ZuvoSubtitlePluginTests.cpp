/*
 * Takes the subtitle plugin through a viewer's actions: content arrives, a track is picked from
 * the settings menu, its file is downloaded and parsed, and the label shows the cue for the
 * current time. Content and time come in through the fake player, the bottom margin through the
 * event bus, and the files from a local HTTP server. Much of the work is handed to the main queue,
 * so the helpers run the loop until it is idle before a test looks at the result. Downloads
 * additionally need waitUntilLoaded(). The other tests cover failures, late downloads, layout and
 * the rendered picture.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/ZuvoSubtitlePlugin.h"
#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoBlackoutPlugin.h"
#include "Packages/ZuvoEventBus/ZuvoEventBus.h"

#include "PluginTestSupport.h"
#include "SubtitleTestSupport.h"
#include "Support/FakePlayer.h"
#include "Support/HttpTestServer.h"
#include "Support/VirtualTimeTest.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using Answer = test::HttpTestServer::Answer;
using Element = PlayerSettingsElementRecord;
using State = SubtitleViewModel::State;

// Carries just the subtitle tracks; the stream URL is a fixed placeholder and the statistics are
// empty.
struct Content final : PlayerContent {
    explicit Content(std::vector<PlayerSubtitleRecordPtr> subtitles) : subtitles_(std::move(subtitles)) {}
    ContentType content() const override { return ContentType::hls(*Url::fromString("http://127.0.0.1/m.m3u8"), false); }
    std::vector<PlayerStatisticRecordPtr> statistics() const override { return {}; }
    std::vector<PlayerSubtitleRecordPtr> subtitles() const override { return subtitles_; }
    std::vector<PlayerSubtitleRecordPtr> subtitles_;
};

// Cue one lasts from 1 to 2 with a tag to strip, cue two from 3 to 5 with two lines. The gap
// between them lets a test check that the text disappears.
const std::string english =
    "1\n00:00:01,000 --> 00:00:02,000\n<i>Hello</i> there\n\n2\n00:00:03,000 --> 00:00:05,000\n"
    "A longer cue that wraps\nover two lines\n";

class ZuvoSubtitlePluginTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        server.answer("/en.srt", Answer::ok(english));
        server.answer("/ru.srt", Answer::ok("1\n00:00:01,000 --> 00:00:02,000\nПривет\n"));
        server.answer("/missing.srt", Answer::status(404));
        // The delay leaves time to make another choice while this track is still loading.
        server.answer("/slow.srt", Answer::ok(english).delayed(0.5));
        plugin = ZuvoSubtitlePlugin::create(player, bus, nullptr);
        // The scene is 360 points high, and labelLift() relies on that figure.
        root = test::scene({640, 360}, {plugin->view()});
    }

    void content(std::vector<std::pair<std::string, std::string>> tracks) {
        std::vector<PlayerSubtitleRecordPtr> records;
        // An empty path becomes an empty URL, which gives a track that fails without any request.
        for (auto& [title, path] : tracks) records.push_back(test::track(title, path.empty() ? "" : server.url(path)));
        player->_content.send(std::make_shared<Content>(std::move(records)));
        runUntilIdle();
    }
    std::vector<PlayerSettingsRecordPtr> submenu() const {
        const auto menu = plugin->menu();
        // With no content there is no top entry, and the result is an empty list rather than an
        // access to a missing element.
        if (menu.size() != 1) return {};
        return menu[0]->element().get<Element::Submenu>()->records;
    }
    /// Runs the submenu entry at `i` (0 is the off entry).
    void choose(std::size_t i) {
        // The off entry takes place 0, so track n sits at n + 1. An index beyond the list throws
        // and fails the test.
        const auto entry = submenu().at(i);
        entry->element().get<Element::Action>()->perform(*entry);
        runUntilIdle();
    }
    // `track` counts without the off entry, so choose(1) goes with waitUntilLoaded(0). The wait
    // ends on success and on failure alike, and the caller checks which it was.
    void waitUntilLoaded(std::size_t track) {
        const auto& model = plugin->subtitles().at(track);
        // The answer comes from a real server, so the loop is run until the state changes, with a
        // limit of 10.
        ASSERT_TRUE(loop->runUntil([&] { return !model->state().is<State::Loading>(); }, 10));
        runUntilIdle();
    }
    ZuvoSubtitleView& view() const { return static_cast<ZuvoSubtitleView&>(*plugin->view()); }
    // Tells a missing label apart from one with empty text: the first means that nothing is
    // selected, the second that no cue covers this time.
    std::string shown() const { return view().label ? view().label->text() : "<no label>"; }
    void time(double t) {
        player->_currentTime.send(t);
        runUntilIdle();
    }
    // Takes std::any so that a test can also send a value of the wrong type over the bus.
    void margin(std::any value) {
        bus->sendArgument(ZuvoSubtitlePlugin::bottomMarginEvent, std::move(value));
        runUntilIdle();
        runUntilIdle();  // the view's own hand-over to the main queue
        // The frames are read right after this, so the new margin has to be laid out first.
        root->layoutIfNeeded();
    }
    /// The label's bottom edge above the view's bottom edge.
    double labelLift() const { return 360 - view().label->frame().maxY(); }

    test::SimulatedDevice device{test::SimulatedDevice::phone};
    test::HttpTestServer server;
    std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
    std::shared_ptr<ZuvoEventBus> bus = std::make_shared<ZuvoEventBus>("bus");
    std::shared_ptr<ZuvoSubtitlePlugin> plugin;
    std::shared_ptr<ui::View> root;
};

// The menu is a single top entry whose submenu lists the off entry and then the tracks. Content
// without tracks still gets the off entry, while no content at all gives an empty menu.
TEST_F(ZuvoSubtitlePluginTests, MenuHoldsTheOffEntryThenTheTracks) {
    EXPECT_TRUE(plugin->menu().empty()) << "no content yet";
    content({{"English", "/en.srt"}, {"Русский", "/ru.srt"}});
    const auto menu = plugin->menu();
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0]->index(), -1);
    EXPECT_EQ(menu[0]->group(), "Subtitles");
    EXPECT_FALSE(menu[0]->isActive());
    EXPECT_EQ(menu[0]->title(), "Settings.Subtitles.description");  // the host has no such text here
    const auto entries = submenu();
    ASSERT_EQ(entries.size(), 3u);
    // The index is one less than the place in the list: off is -1 and the tracks count from 0, in
    // the order of the content.
    const std::tuple<long, bool, std::string> expected[] = {
        {-1, true, "Settings.Subtitles.off"}, {0, false, "English"}, {1, false, "Русский"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i]->index(), std::get<0>(expected[i])) << i;
        EXPECT_EQ(entries[i]->isActive(), std::get<1>(expected[i])) << i;
        EXPECT_EQ(entries[i]->title(), std::get<2>(expected[i])) << i;
        EXPECT_EQ(entries[i]->group(), "Subtitles") << i;
        EXPECT_TRUE(entries[i]->element().is<Element::Action>()) << i;
    }
    content({});
    ASSERT_EQ(submenu().size(), 1u) << "only the off entry";
    EXPECT_TRUE(server.requests().empty()) << "nothing is fetched before a choice";
}

// The mark follows the viewer's choice and not the download, except that a failed track hands it
// back to off. The places in the lists are off, English, Slow, Missing.
TEST_F(ZuvoSubtitlePluginTests, TheMenuMarksTheCurrentChoice) {
    content({{"English", "/en.srt"}, {"Slow", "/slow.srt"}, {"Missing", "/missing.srt"}});
    const auto marks = [&] {
        std::vector<bool> out;
        for (const auto& entry : submenu()) out.push_back(entry->isActive());
        return out;
    };
    using Marks = std::vector<bool>;
    EXPECT_EQ(marks(), (Marks{true, false, false, false})) << "off at first";
    choose(1);
    waitUntilLoaded(0);
    time(1.5);
    ASSERT_EQ(shown(), "Hello there");
    EXPECT_EQ(marks(), (Marks{false, true, false, false})) << "the track shown";
    // The mark moves at once although the file is still on its way; waiting for the download would
    // leave the menu showing the old track.
    choose(2);
    EXPECT_EQ(marks(), (Marks{false, false, true, false})) << "the track chosen, while it loads";
    waitUntilLoaded(1);
    EXPECT_EQ(marks(), (Marks{false, false, true, false}));
    choose(3);
    waitUntilLoaded(2);
    EXPECT_EQ(marks(), (Marks{true, false, false, false})) << "a track that failed shows nothing: off";
    choose(1);
    choose(0);
    EXPECT_EQ(marks(), (Marks{true, false, false, false}));
    EXPECT_FALSE(plugin->menu()[0]->isActive()) << "the top entry is no choice";
}

TEST_F(ZuvoSubtitlePluginTests, AChosenTrackShowsTheCueOfEachTime) {
    content({{"English", "/en.srt"}});
    choose(1);
    waitUntilLoaded(0);
    ASSERT_EQ(plugin->selected(), plugin->subtitles()[0]);
    // A cue includes its start and excludes its end: text appears at 3.0 and is gone at 5.0. The
    // last entry jumps back to 0.5, so the lookup must cope with time running backwards.
    const std::pair<double, std::string> times[] = {
        {1.5, "Hello there"}, {2.5, ""}, {3.0, "A longer cue that wraps\nover two lines"}, {5.0, ""}, {0.5, ""}};
    for (const auto& [t, text] : times) {
        time(t);
        EXPECT_EQ(shown(), text) << t;
    }
    choose(0);  // off
    EXPECT_EQ(plugin->selected(), nullptr);
    EXPECT_EQ(view().label, nullptr);
    choose(1);  // loaded already: shown at once, not fetched again
    EXPECT_EQ(plugin->selected(), plugin->subtitles()[0]);
    time(1.2);
    EXPECT_EQ(shown(), "Hello there");
    // One request after two choices shows that the parsed records are kept while the track is off.
    EXPECT_EQ(server.requests("/en.srt").size(), 1u);
}

TEST_F(ZuvoSubtitlePluginTests, TheMarginLiftsTheLabelAboveTheControls) {
    content({{"English", "/en.srt"}});
    choose(1);
    waitUntilLoaded(0);
    root->layoutIfNeeded();
    // On a phone the label rests 16 points above the bottom edge, and the margin is added to that:
    // 16 + 40 = 56.
    EXPECT_DOUBLE_EQ(labelLift(), 16) << "resting place";
    margin(40.0);
    EXPECT_DOUBLE_EQ(labelLift(), 16 + 40);
    EXPECT_DOUBLE_EQ(plugin->bottom(), 40);
    EXPECT_EQ(view().label->alpha(), 1) << "faded in";
    // The text looks like a number but isn't converted. It counts as 0, so the label returns to
    // its resting place instead of keeping the earlier 40.
    margin(std::string("40"));  // not a length: 0
    EXPECT_DOUBLE_EQ(labelLift(), 16);
    EXPECT_DOUBLE_EQ(plugin->bottom(), 0);
    EXPECT_EQ(view().label->frame().size.width, 290);
}

TEST_F(ZuvoSubtitlePluginTests, ANegativeMarginOnATabletSinksBelowTheEdge) {
    // No label exists yet at this point. It is made by the margin below, while the tablet is in
    // force, and so gets the tablet's measures.
    test::SimulatedDevice tablet(test::SimulatedDevice::tablet);
    margin(-10.0);  // a margin without a track makes the label too
    ASSERT_NE(view().label, nullptr);
    // The resting distance on a tablet is 8, and a margin of -10 gives 8 - 10 = -2. Negative
    // margins aren't clamped at the edge.
    EXPECT_DOUBLE_EQ(labelLift(), -2) << "-8 + 10: two points below the bottom edge";
    EXPECT_EQ(view().label->frame().size.width, 530);
}

TEST_F(ZuvoSubtitlePluginTests, NewContentRemovesTheLabelAndResetsTheMenu) {
    content({{"English", "/en.srt"}});
    choose(1);
    waitUntilLoaded(0);
    time(1.5);
    ASSERT_EQ(shown(), "Hello there");
    // The id is kept to show that new content gives the top entry a new identity, even though its
    // title is the same.
    const auto oldId = plugin->menu()[0]->id();
    content({{"Русский", "/ru.srt"}});
    EXPECT_EQ(plugin->selected(), nullptr);
    EXPECT_EQ(view().label, nullptr);
    EXPECT_NE(plugin->menu()[0]->id(), oldId);
    ASSERT_EQ(plugin->subtitles().size(), 1u);
    // The new track has not been fetched: the earlier choice of a track doesn't carry over to the
    // next content.
    EXPECT_TRUE(plugin->subtitles()[0]->state().is<State::Idle>());
}

// One track fails at the server and one has no usable URL. Neither gets selected or makes a label,
// and neither stops a good track from being chosen afterwards.
TEST_F(ZuvoSubtitlePluginTests, FailingTracksLeavePlaybackUntouched) {
    content({{"Missing", "/missing.srt"}, {"Broken", ""}, {"English", "/en.srt"}});
    choose(1);
    waitUntilLoaded(0);
    EXPECT_TRUE(plugin->subtitles()[0]->state().is<State::Error>());
    choose(2);
    // Checked without waitUntilLoaded(): with an empty URL the error is there as soon as the queue
    // has run.
    EXPECT_TRUE(plugin->subtitles()[1]->state().is<State::Error>());
    EXPECT_EQ(plugin->selected(), nullptr);
    time(1.5);
    EXPECT_EQ(view().label, nullptr);
    choose(1);  // chosen again: fetched again
    waitUntilLoaded(0);
    EXPECT_EQ(server.requests("/missing.srt").size(), 2u);
    choose(3);
    waitUntilLoaded(2);
    EXPECT_EQ(plugin->selected(), plugin->subtitles()[2]);
    // The plugin sent the player no command at any point, so a subtitle failure can't pause or
    // stop the video.
    EXPECT_TRUE(player->commands.empty());
}

TEST_F(ZuvoSubtitlePluginTests, ALateDownloadDoesNotOverrideALaterChoice) {
    content({{"Slow", "/slow.srt"}, {"Russian", "/ru.srt"}});
    choose(1);  // slow
    choose(0);  // then off, before it arrives
    waitUntilLoaded(0);
    // The download is allowed to finish and its records are kept, which is why the choice below
    // can take effect without another wait.
    EXPECT_TRUE(plugin->subtitles()[0]->state().is<State::Records>());
    EXPECT_EQ(plugin->selected(), nullptr) << "the viewer switched subtitles off meanwhile";
    choose(1);  // loaded now: at once
    EXPECT_EQ(plugin->selected(), plugin->subtitles()[0]);
}

TEST_F(ZuvoSubtitlePluginTests, RendersTheCueAboveTheControlsOverTheShade) {
    auto blackout = ZuvoBlackoutPlugin::create(player, bus, nullptr);
    // Both plugins listen to the same player and bus, so the one margin event reaches the shade
    // and the label together.
    auto scene = test::scene({640, 360}, {blackout->view(), plugin->view()});
    content({{"English", "/en.srt"}});
    choose(1);
    waitUntilLoaded(0);
    margin(40.0);
    time(3.5);
    advance(0.3);
    ui::Renderer renderer(2);
    const auto& bitmap = test::render(renderer, *scene, "subtitle-overlay");
    const ui::Rect label = view().label->frame();
    ASSERT_GT(label.size.height, 20) << "two lines of text";
    // The renderer draws two pixels per point. Doubling the label's corner and adding 2 lands one
    // point inside it, on the backing and clear of the edge.
    const ui::Color inside = bitmap.pixel(int(label.minX() * 2) + 2, int(label.minY() * 2) + 2);
    // Less than 0.9 over three channels is an average below 0.3, which is a dark pixel.
    EXPECT_LT(inside.red + inside.green + inside.blue, 0.9) << "the label's half-black backing";
}

}  // namespace
}  // namespace zuvo
