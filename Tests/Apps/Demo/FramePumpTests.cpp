#include <gtest/gtest.h>

#include "DemoScreen.h"
#include "FramePump.h"
#include "Support/VirtualTimeTest.h"

#include <vector>

namespace zuvo::demo {
namespace {

class FramePumpTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        holder->setFrame({0, 0, 64, 36});
        video->setFrame({0, 0, 64, 36});
        holder->layer().addSublayer(video);
        screen.setContent(holder);
        counter.onFirstVideoFrame = [this] { ++firstFrames; };
    }
    void push() { video->setVideoFrame(2, 2, 8, rgba.data()); }
    void render() {
        screen.render();
        counter.rendered(screen);
    }

    DemoScreen screen{64, 36};
    std::shared_ptr<ui::View> holder = ui::View::create();
    std::shared_ptr<ui::VideoLayer> video = ui::VideoLayer::create();
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(2 * 2 * 4, 255);
    FrameCounter counter;
    int firstFrames = 0;
};

TEST_F(FramePumpTests, TheFirstVideoFrameIsTheFirstRenderThatShowsAPictureNotOneHeldHidden) {
    const RunLimits oneFrame{std::nullopt, 1};
    render();  // nothing to show yet
    video->setHidden(true);
    push();
    render();  // a picture, but hidden (a player keeps its layer hidden until ready)
    EXPECT_FALSE(counter.sawVideo());
    EXPECT_EQ(counter.videoFrames(), 0);
    EXPECT_FALSE(counter.reached(oneFrame));

    video->setHidden(false);
    render();
    EXPECT_TRUE(counter.sawVideo());
    EXPECT_EQ(firstFrames, 1);
    EXPECT_EQ(counter.videoFrames(), 1);
    EXPECT_TRUE(counter.reached(oneFrame));

    render();  // nothing new: not another frame
    EXPECT_EQ(counter.videoFrames(), 1);
    push();
    render();
    EXPECT_EQ(counter.videoFrames(), 2);
    EXPECT_EQ(firstFrames, 1);
    EXPECT_FALSE(counter.reached(RunLimits{std::nullopt, 3}));
}

TEST_F(FramePumpTests, TheShownVideoSerialChangesWithShownPicturesOnly) {
    const auto& tree = screen.window()->layer();
    EXPECT_EQ(shownVideoSerial(tree), 0u);
    video->setHidden(true);
    push();
    EXPECT_EQ(shownVideoSerial(tree), 0u);  // a hidden layer's pictures cannot be shown
    video->setHidden(false);
    const auto shown = shownVideoSerial(tree);
    EXPECT_NE(shown, 0u);  // showing the layer makes its picture showable
    push();
    EXPECT_NE(shownVideoSerial(tree), shown);
    holder->setAlpha(0);
    EXPECT_EQ(shownVideoSerial(tree), 0u);  // nor can those under a transparent view
}

}  // namespace
}  // namespace zuvo::demo
