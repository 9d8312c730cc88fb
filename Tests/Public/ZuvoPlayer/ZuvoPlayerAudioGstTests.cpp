/*
 * Plays a stream with two audio languages, picks the second from the plugin's menu and checks that
 * the sound changes without a reload. The evidence comes from the server's recorded requests, the
 * player's published states and times, and a count of rendered audio buffers. Baselines have to be
 * taken before the choice, since the later checks compare against them.
 */
#include "HlsPlayerFaultTest.h"
#include "Packages/Plugins/ZuvoAudioPlugin/ZuvoAudioPlugin.h"
#include "Platform/Media/Gst/GstRuntime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zuvo {
namespace {

using Submenu = PlayerSettingsElementRecord::Submenu;

/// The audio menu over real GStreamer: the sample with two languages in separate renditions.
class ZuvoPlayerAudioGstTests : public test::HlsPlayerFaultTest {
protected:
    std::size_t requestsBelow(const std::string& folder) const {
        // `rfind` with position 0 matches only at the start of the path, so this is a prefix test.
        auto all = server->requests();
        return std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path.rfind(folder, 0) == 0; });
    }
    /// The audio menu's entries, "*" after the active one.
    std::vector<std::string> entries(const ZuvoAudioPlugin& plugin) const {
        std::vector<std::string> out;
        const auto menu = plugin.menu();
        if (menu.empty()) return out;
        // Kept in a local so that it outlives the loop's header, which reaches the records through
        // it.
        const auto element = menu[0]->element();
        for (const auto& entry : element.get<Submenu>()->records) out.push_back(entry->title() + (entry->isActive() ? "*" : ""));
        return out;
    }
};

TEST_F(ZuvoPlayerAudioGstTests, ChoosingTheOtherLanguageSwitchesTheSoundAtThePosition) {
    auto plugin = ZuvoAudioPlugin::create(player, nullptr, nullptr);
    load(server->url("/media/renditions/master.m3u8"));
    ASSERT_TRUE(reachedPlaying()) << stateTexts();
    // Two seconds in, a restart from zero stands out: with `before` at 2.0, the lowest time
    // allowed later is 1.0.
    ASSERT_TRUE(waitFor([&] { return player->currentTime().value() >= 2; }, 10)) << stateTexts();
    ASSERT_EQ(entries(*plugin), (std::vector<std::string>{"English*", "Русский"}));
    EXPECT_EQ(plugin->menu()[0]->title(), "Audio");
    // Nothing Russian has been fetched yet, so later requests there follow from the choice.
    EXPECT_EQ(requestsBelow("/media/renditions/ru/"), 0u);

    const double before = player->currentTime().value();
    // `auto` copies the list, so it stays usable once the temporary element is gone.
    const auto records = plugin->menu()[0]->element().get<Submenu>()->records;
    const auto start = std::chrono::steady_clock::now();
    // From here on, `states` holds only what follows the choice.
    states.clear();
    std::vector<double> times;
    player->currentTime().sink([&](double t) { times.push_back(t); }).store(handles);
    records[1]->element().get<PlayerSettingsElementRecord::Action>()->perform(*records[1]);
    // The prefix includes `seg`, so fetching a playlist from that folder would not satisfy the
    // wait.
    ASSERT_TRUE(waitFor([&] { return requestsBelow("/media/renditions/ru/seg") >= 1; }, 10)) << stateTexts();
    RecordProperty("secondsFromChoiceToRussianSegment",
                   std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));
    // Read once the first Russian segment has been requested, so the difference below leaves out
    // earlier sound.
    const auto audioAfterSwitch = media::gst::audioBuffersRendered();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().value() >= before + 2; }, 10)) << stateTexts();
    EXPECT_GE(*std::min_element(times.begin(), times.end()), before - 1) << "resumed where it was, not from the start";
    EXPECT_FALSE(std::any_of(states.begin(), states.end(), [](auto& s) { return s.template is<PlayerState::Ready>(); }))
        << "switched in place, the picture not reloaded: " << stateTexts();
    EXPECT_GT(media::gst::audioBuffersRendered() - audioAfterSwitch, 20u) << "and heard";
    EXPECT_EQ(entries(*plugin), (std::vector<std::string>{"English", "Русский*"}));
    EXPECT_FALSE(std::any_of(states.begin(), states.end(), [](auto& s) { return s.template is<PlayerState::Completed>(); }));
    // Counted over the whole test, so the one request belongs to the first load.
    EXPECT_EQ(requestsBelow("/play/opt/"), 1u) << "no new content load";
}

}  // namespace
}  // namespace zuvo
