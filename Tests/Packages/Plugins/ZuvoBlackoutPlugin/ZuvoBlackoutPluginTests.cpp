/*
 * Checks that the blackout plugin's shade follows a visibility event sent over a real event bus.
 * Events are delivered later, so each test drains the queue before it reads the view's alpha.
 * Fading is measured on the virtual clock, and the look of the shade by comparing row brightness
 * in renders.
 */
#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoBlackoutPlugin.h"
#include "Packages/ZuvoEventBus/ZuvoEventBus.h"

#include "PluginTestSupport.h"
#include "Support/FakePlayer.h"
#include "Support/VirtualTimeTest.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

class ZuvoBlackoutPluginTests : public test::VirtualTimeTest {
protected:
    void send(std::any argument) { bus->sendArgument(ZuvoBlackoutPlugin::panelVisibilityEvent, std::move(argument)); }

    std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
    std::shared_ptr<ZuvoEventBus> bus = std::make_shared<ZuvoEventBus>("bus");
};

TEST_F(ZuvoBlackoutPluginTests, FollowsThePanelVisibilityEvent) {
    auto plugin = ZuvoBlackoutPlugin::create(player, bus, nullptr);
    const auto view = plugin->view();
    EXPECT_EQ(view->alpha(), 1) << "visible until the first event";
    send(false);
    EXPECT_EQ(view->alpha(), 1) << "received on the main queue, after the send";
    runUntilIdle();
    EXPECT_EQ(view->alpha(), 0);
    // The view is hidden at this point, so a payload wrongly read as true, such as the integer 1
    // or the text "true", would show up as alpha 1. An argument that is not a bool, or is empty,
    // changes nothing.
    for (const std::any& other : {std::any(1), std::any(std::string("true")), std::any(1.0), std::any()}) {
        send(other);
        runUntilIdle();
        EXPECT_EQ(view->alpha(), 0) << other.type().name();
    }
    bus->sendArgument("ZuvoBlackoutPlugin.Panel.isvisible", true);  // another name
    runUntilIdle();
    EXPECT_EQ(view->alpha(), 0);
    send(true);
    runUntilIdle();
    EXPECT_EQ(view->alpha(), 1);
}

TEST_F(ZuvoBlackoutPluginTests, TheShadeFadesOverAFifthOfASecond) {
    auto plugin = ZuvoBlackoutPlugin::create(player, bus, nullptr);
    auto root = test::scene({640, 360}, {plugin->view()});
    ui::Renderer renderer(1);
    send(false);
    runUntilIdle();
    advance(0.1);
    const double halfway = test::rowBrightness(renderer.render(*root), 2);
    // Together with the first 0.1 this makes 0.25 s, past the end of the 0.2 s fade.
    advance(0.15);
    const double faded = test::rowBrightness(renderer.render(*root), 2);
    EXPECT_LT(halfway, faded) << "the shade is still lifting at 0.1 s";
    plugin.reset();
    send(true);
    runUntilIdle();  // nothing is left to receive it
}

TEST_F(ZuvoBlackoutPluginTests, RendersDarkEdgesAndAClearMiddle) {
    auto plugin = ZuvoBlackoutPlugin::create(player, bus, nullptr);
    auto root = test::scene({640, 360}, {plugin->view()});
    ui::Renderer bare(2);
    auto backdrop = test::scene({640, 360}, {});
    // `picture` is a reference to the result of `bare`, so the shaded scene gets its own renderer
    // and both bitmaps can be compared below.
    const auto& picture = bare.render(*backdrop);
    // At scale 2 the bitmap has 720 rows: 1 is near the top, 359 is in the middle and 718 is near
    // the bottom. A black shade of 72% leaves 0.28 of the brightness.
    const double top = test::rowBrightness(picture, 1), middle = test::rowBrightness(picture, 359),
                 bottom = test::rowBrightness(picture, 718);
    ui::Renderer renderer(2);
    const auto& shaded = test::render(renderer, *root, "blackout-overlay");
    EXPECT_NEAR(test::rowBrightness(shaded, 1), top * 0.28, 0.03) << "72% black at the top edge";
    EXPECT_NEAR(test::rowBrightness(shaded, 359), middle, 0.03) << "clear in the middle";
    EXPECT_NEAR(test::rowBrightness(shaded, 718), bottom * 0.28, 0.03) << "72% black at the bottom edge";
    EXPECT_LT(test::rowBrightness(shaded, 180), test::rowBrightness(picture, 180));
}

}  // namespace
}  // namespace zuvo
