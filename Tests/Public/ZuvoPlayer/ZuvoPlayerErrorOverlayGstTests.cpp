#include "Public/Plugin/ZuvoPlayerErrorPlugin.h"
#include "Public/PlayerView/ZuvoPlayerViewBuilder.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"
#include "Platform/Media/GstMediaTest.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

class ZuvoPlayerErrorOverlayGstTests : public media::test::GstMediaTest {};

// The whole view on real GStreamer: an error covers the player, and the next content that
// loads plays without the panel over it.
TEST_F(ZuvoPlayerErrorOverlayGstTests, TheNextContentPlaysWithoutThePanelOfTheLastError) {
    auto player = ZuvoPlayer::create(ZuvoPlayerSettings(false), PlayerLocale::eng);
    auto view = ZuvoPlayerViewBuilder().build(player);
    std::shared_ptr<ZuvoPlayerErrorPlugin> overlay;
    for (const auto& plugin : player->plugins()) {
        if (auto found = std::dynamic_pointer_cast<ZuvoPlayerErrorPlugin>(plugin)) overlay = found;
    }
    ASSERT_NE(overlay, nullptr);
    const auto panelShown = [&] { return !overlay->errorView->isHidden(); };

    player->loadContent(ContentType::autoType(*Url::fromString(server->url("/media/hls/master.mpd"))));
    ASSERT_TRUE(waitFor(panelShown, 5));
    EXPECT_EQ(overlay->errorView->label->text(),
              "This video format is not supported: [\"" + server->url("/media/hls/master.mpd") + "\"]");

    player->loadContent(ContentType::autoType(media("mp4/short.mp4")));
    ASSERT_TRUE(waitFor([&] { return player->state().value().is<PlayerState::Ready>(); }, 10));
    runFor(0.1);  // the overlay hears the state on the main queue
    EXPECT_FALSE(panelShown());
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().value() >= 1; }, 10));
    EXPECT_FALSE(panelShown()) << "playing under no panel";
}

}  // namespace
}  // namespace zuvo
