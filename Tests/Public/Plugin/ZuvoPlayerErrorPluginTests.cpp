/*
 * Drives the error plugin with a fake player and checks its texts, when its panel shows and hides,
 * and how the panel is drawn. The tests push states into the fake player's `_state`; the plugin
 * receives them on the main queue, so a test has to run the queue with runUntilIdle before it
 * looks at `errorView`. An error fills and shows the panel, and a later loading or ready state
 * hides it.
 */
#include "Public/Plugin/ZuvoPlayerErrorPlugin.h"

#include "PluginTestSupport.h"
#include "Support/FakePlayer.h"
#include "Support/VirtualTimeTest.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

class ZuvoPlayerErrorPluginTests : public test::VirtualTimeTest {
protected:
    // The locale has to be set before the plugin is created. Plugins made earlier keep theirs, so
    // an English and a Russian one can live side by side on the same player.
    std::shared_ptr<ZuvoPlayerErrorPlugin> plug(std::optional<PlayerLocale> locale) {
        player->playerLocale = locale;
        return ZuvoPlayerErrorPlugin::create(player, nullptr, nullptr);
    }
    std::string shown(const ZuvoPlayerErrorPlugin& plugin) const {
        return plugin.errorView->label ? plugin.errorView->label->text() : "<none>";
    }

    std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
};

TEST_F(ZuvoPlayerErrorPluginTests, TextsInEnglishAndRussian) {
    const auto mp4 = ContentType::mp4(*Url::fromString("http://host/a.mp4"), true);
    struct Case {
        PlayerError error;
        std::string english, russian;
    };
    const Case cases[] = {
        {PlayerError::provider(ProviderError::unknown()), "Something went wrong. Please try again later.",
         "Что-то пошло не так. Попробуйте позже."},
        {PlayerError::other(nullptr), "Something went wrong. Please try again later.",
         "Что-то пошло не так. Попробуйте позже."},
        {PlayerError::unsupported("/video/a.xyz"), "This video format is not supported: [\"/video/a.xyz\"]",
         "Этот формат видео не поддерживается: [\"/video/a.xyz\"]"},
        {PlayerError::unrecognized(mp4), "This content type cannot be played: [mp4(url: http://host/a.mp4, loop: true)]",
         "Этот тип содержимого нельзя воспроизвести: [mp4(url: http://host/a.mp4, loop: true)]"},
        {PlayerError::loop(), "This looping video cannot be played.", "Это зацикленное видео нельзя воспроизвести."},
    };
    // Both plugins exist before any text is read, so this also shows that the second locale does
    // not leak into the first plugin.
    const auto english = plug(PlayerLocale::eng), russian = plug(PlayerLocale::rus);
    for (const auto& c : cases) {
        EXPECT_EQ(english->text(c.error), c.english) << c.error.caseName();
        EXPECT_EQ(russian->text(c.error), c.russian) << c.error.caseName();
    }
    // Without a locale the kit bundle's own choice of language; its texts all the same.
    const auto fallback = plug(std::nullopt);
    // The expected text is looked up the same way, without a locale, so the test does not depend
    // on the language of the machine it runs on.
    const ZuvoLocalization kit(ZuvoLocalization::BundleLevel::package, std::nullopt);
    EXPECT_EQ(fallback->text(PlayerError::loop()), kit["Player.Loop.error"]);
    // If the lookup merely returned the key, both sides of the check above would still agree; this
    // rules that out.
    EXPECT_NE(fallback->text(PlayerError::loop()), "Player.Loop.error");
}

TEST_F(ZuvoPlayerErrorPluginTests, HiddenUntilAnErrorThenShownUntilALaterLoadStarts) {
    auto plugin = plug(PlayerLocale::eng);
    EXPECT_TRUE(plugin->errorView->isHidden());
    player->_state.send(PlayerState::loading());
    player->_state.send(PlayerState::error(PlayerError::unsupported("/a.xyz")));
    EXPECT_TRUE(plugin->errorView->isHidden()) << "states arrive on the main queue";
    runUntilIdle();
    EXPECT_FALSE(plugin->errorView->isHidden());
    EXPECT_EQ(shown(*plugin), "This video format is not supported: [\"/a.xyz\"]");

    // None of these three states means a new load, so the message has to outlast them all.
    player->_state.send(PlayerState::idle());
    player->_state.send(PlayerState::playing());
    player->_state.send(PlayerState::completed());
    runUntilIdle();
    EXPECT_FALSE(plugin->errorView->isHidden()) << "no load has started";

    // A second error while the panel is showing has to replace the message, not add another label.
    player->_state.send(PlayerState::error(PlayerError::loop()));
    runUntilIdle();
    EXPECT_EQ(shown(*plugin), "This looping video cannot be played.");
    EXPECT_EQ(plugin->errorView->subviews().size(), 1u) << "the previous label is removed";
}

TEST_F(ZuvoPlayerErrorPluginTests, ALaterLoadHidesThePanel) {
    // Ready counts as a start too, so the panel hides even when no loading state came first.
    const PlayerState starts[] = {PlayerState::loading(), PlayerState::ready(0, 10)};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.description());
        auto plugin = plug(PlayerLocale::eng);
        player->_state.send(PlayerState::error(PlayerError::other(nullptr)));
        runUntilIdle();
        // The panel starts out hidden, so without this the check after the load could pass with no
        // error ever shown.
        ASSERT_FALSE(plugin->errorView->isHidden());
        player->_state.send(start);
        runUntilIdle();
        EXPECT_TRUE(plugin->errorView->isHidden());
        player->_state.send(PlayerState::error(PlayerError::loop()));
        runUntilIdle();
        EXPECT_FALSE(plugin->errorView->isHidden()) << "and the next error shows it again";
        EXPECT_EQ(shown(*plugin), "This looping video cannot be played.");
    }
}

TEST_F(ZuvoPlayerErrorPluginTests, RendersACentredMessageInsetFromTheSafeArea) {
    auto plugin = plug(PlayerLocale::rus);
    player->_state.send(PlayerState::error(PlayerError::unsupported("/video/clip.webm")));
    runUntilIdle();
    auto root = test::scene({640, 360}, {plugin->view()});
    root->layoutIfNeeded();
    const ui::Rect label = plugin->errorView->label->frame();
    // The label spans the full width less the padding at each side, and its centre lies at half
    // the height: 360 / 2 = 180.
    EXPECT_NEAR(label.minX(), ErrorView::padding, 0.5);
    EXPECT_NEAR(label.maxX(), 640 - ErrorView::padding, 0.5);
    EXPECT_NEAR(label.origin.y + label.size.height / 2, 180, 0.5);

    // At scale 2 the scene of 640 by 360 points becomes 1280 by 720 pixels, so row 360 below is
    // the middle one, and pixel (10, 10) is the point (5, 5), in the corner away from the text.
    ui::Renderer renderer(2);
    const auto& bitmap = test::render(renderer, *root, "error-overlay");
    EXPECT_EQ(bitmap.pixel(10, 10), ui::Color::black()) << "the panel covers the picture";
    // One channel is enough to tell white text from the black panel. The maximum over the row is
    // taken because the exact position of the glyphs is not known.
    double brightest = 0;
    for (int x = 0; x < bitmap.width(); ++x) brightest = std::max(brightest, bitmap.pixel(x, 360).red);
    EXPECT_GT(brightest, 0.9) << "white text on the middle row";
}

}  // namespace
}  // namespace zuvo
