/*
 * Checks the vertical volume and brightness sliders: which icon a level shows, how a pan changes
 * the level, how the panel fades, and where its parts sit. The pan fixture makes the view cover
 * its whole 100 x 200 window, so window points and view points are the same. Pointer events go in
 * through the window, the view turns them into a pan, and its delegate records each state with the
 * level at that moment. Time is virtual, so fades move on only when a test advances it.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/VerticalSliders/ZuvoVerticalSliderView.h"
#include "SkinTestSupport.h"

namespace zuvo {
namespace {

using ui::PointerEvent;
using State = ui::GestureRecognizer::State;

TEST(VerticalSliderImageTests, TheLevelPicksTheIcon) {
    test::LayoutDeviceScope device(DeviceType::iphone);
    struct Case {
        ZuvoVerticalSliderType type;
        float value;
        ZuvoImageData image;
    };
    const auto volume = ZuvoVerticalSliderType::volume, brightness = ZuvoVerticalSliderType::brightness;
    // The upper bound of each step belongs to the lower icon: brightness 0.25 is still
    // brightness-1 and 0.26 is brightness-2. Volume has an icon of its own for zero and below,
    // while brightness 0 shares the first step. Levels beyond 1 keep the last icon.
    const Case cases[] = {
        {volume, -0.2f, {"mute", 18}},       {volume, 0, {"mute", 18}},           {volume, 0.01f, {"sound-1", 18}},
        {volume, 0.33f, {"sound-1", 18}},    {volume, 0.34f, {"sound-2", 18}},    {volume, 0.66f, {"sound-2", 18}},
        {volume, 0.67f, {"sound-3", 18}},    {volume, 1, {"sound-3", 18}},        {brightness, 0, {"brightness-1", 24}},
        {brightness, 0.25f, {"brightness-1", 24}}, {brightness, 0.26f, {"brightness-2", 24}},
        {brightness, 0.5f, {"brightness-2", 24}},  {brightness, 0.75f, {"brightness-3", 24}},
        {brightness, 0.76f, {"brightness-4", 24}}, {brightness, 1.4f, {"brightness-4", 24}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZuvoVerticalSliderView::imageData(c.type, c.value), c.image) << int(c.type) << " at " << c.value;
}

struct RecordingPans : ZuvoVerticalSliderViewDelegate {
    void panChanged(State state, ZuvoVerticalSliderView& slider) override {
        // Reads the slider during the callback, so the recorded level also shows that the view
        // sets the new value before it tells its delegate.
        events.push_back({state, slider.slider->value()});
    }
    std::vector<std::pair<State, float>> events;
};

class VerticalSliderPanTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        window = ui::Window::create({100, 200});
        view = std::make_shared<ZuvoVerticalSliderView>(ZuvoVerticalSliderType::volume, 0.2f);
        // The frame is set by hand to the window's size; the pan arithmetic in the tests relies on
        // this height of 200.
        view->setFrame({0, 0, 100, 200});
        view->delegate = pans;
        window->addSubview(view);
        window->layoutIfNeeded();
    }
    void send(PointerEvent::Type type, ui::Point p) { window->sendPointerEvent({type, p}); }

    test::LayoutDeviceScope device{DeviceType::iphone};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ZuvoVerticalSliderView> view;
    // Created together with the fixture object, so it already exists when SetUp hands it to the
    // view.
    std::shared_ptr<RecordingPans> pans = std::make_shared<RecordingPans>();
};

TEST_F(VerticalSliderPanTests, DraggingUpAQuarterOfTheHeightRaisesTheLevelByHalf) {
    send(PointerEvent::Type::down, {50, 150});
    send(PointerEvent::Type::move, {60, 150});  // begins the pan 10 points to the side
    EXPECT_EQ(view->sliderView->alpha(), 1);
    send(PointerEvent::Type::move, {60, 100});  // a quarter of 200 up
    // The full height is worth two whole levels: 50 of 200 points up is 0.25, doubled 0.5, added
    // to the starting 0.2.
    EXPECT_FLOAT_EQ(view->slider->value(), 0.7f);
    EXPECT_EQ(view->currentImageView->image()->size().width, 18);
    // 150 points up would give 0.2 + 1.5 = 1.7, which the slider holds at 1.
    send(PointerEvent::Type::move, {60, 0});  // clamped by the slider
    EXPECT_FLOAT_EQ(view->slider->value(), 1.0f);
    send(PointerEvent::Type::up, {60, 0});
    EXPECT_EQ(view->sliderView->alpha(), 0);
    std::vector<std::pair<State, float>> expected = {
        {State::began, 0.2f}, {State::changed, 0.7f}, {State::changed, 1.0f}, {State::ended, 1.0f}};
    EXPECT_EQ(pans->events, expected);
    // The starting level stays untouched during the pan. Each move is computed from it and the
    // whole distance, not added to the previous result, so clamped moves leave no error behind.
    EXPECT_EQ(view->panStartedValue, 0.2f);
    // The sideways distance already covered when the pan began, 60 - 50. Later drift is measured
    // from here, not from the touch-down point.
    EXPECT_EQ(view->xPanInitialValue, 10);
}

TEST_F(VerticalSliderPanTests, MovesThatDriftMoreThanTwentyPointsSidewaysAreIgnored) {
    send(PointerEvent::Type::down, {50, 150});
    // This move begins the pan but leaves the level at 0.2, although it already went 12 points up.
    send(PointerEvent::Type::move, {50, 138});
    send(PointerEvent::Type::move, {75, 100});  // 25 points to the side of where the pan began
    EXPECT_FLOAT_EQ(view->slider->value(), 0.2f);
    send(PointerEvent::Type::move, {69, 100});  // back within 20: the value follows again
    // The distance counts from the touch-down at y 150, not from 138 where the pan began: 50
    // points up gives 0.2 + 0.5. Counted from 138 it would be 0.58.
    EXPECT_FLOAT_EQ(view->slider->value(), 0.7f);
    send(PointerEvent::Type::up, {69, 100});
    // The drifting move leaves no event at all, so there is one changed state for two moves after
    // the start.
    std::vector<std::pair<State, float>> expected = {{State::began, 0.2f}, {State::changed, 0.7f}, {State::ended, 0.7f}};
    EXPECT_EQ(pans->events, expected);
}

TEST_F(VerticalSliderPanTests, ThePanelFadesInAndOutOverATenthOfASecond) {
    send(PointerEvent::Type::down, {50, 150});
    send(PointerEvent::Type::move, {50, 130});
    // alpha takes its final value at once, while presentationOpacity follows the running
    // animation; the two differ until the fade ends.
    EXPECT_EQ(view->sliderView->alpha(), 1);
    EXPECT_LT(view->sliderView->layer().presentationOpacity(), 0.01);
    advance(0.05);
    double halfway = view->sliderView->layer().presentationOpacity();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    // Brings the total to 0.11 s, a little past the fade's end, so the check does not hang on the
    // exact last instant.
    advance(0.06);
    EXPECT_EQ(view->sliderView->layer().presentationOpacity(), 1);
    send(PointerEvent::Type::up, {50, 130});
    advance(0.11);
    EXPECT_EQ(view->sliderView->layer().presentationOpacity(), 0);
}

TEST(VerticalSliderLayoutTests, ThePanelSitsBySideAndTheSliderRunsUpFromTheBottom) {
    test::LayoutDeviceScope device(DeviceType::iphone);
    auto window = ui::Window::create({300, 200});
    auto brightness = std::make_shared<ZuvoVerticalSliderView>(ZuvoVerticalSliderType::brightness, 0.5f);
    auto volume = std::make_shared<ZuvoVerticalSliderView>(ZuvoVerticalSliderType::volume, 0.5f);
    brightness->setFrame({0, 0, 100, 200});
    volume->setFrame({200, 0, 100, 200});
    window->addSubview(brightness);
    window->addSubview(volume);
    window->layoutIfNeeded();
    // 32 x 144, 16 from the outer side, centred 8.5 below the middle.
    EXPECT_EQ(brightness->sliderView->frame(), (ui::Rect{16, 36.5, 32, 144}));
    // Frames are relative to each slider's own view, so the volume panel mirrors the brightness
    // one: 100 - 16 - 32 = 52.
    EXPECT_EQ(volume->sliderView->frame(), (ui::Rect{52, 36.5, 32, 144}));
    EXPECT_EQ(brightness->sliderView->layer().cornerRadius(), 4);
    // The turned slider covers 4 x 100 points, from 12 below the panel's top downwards,
    // and its minimum end is at the bottom.
    auto& slider = *brightness->slider;
    // The slider is rotated, so its bounds are converted into panel space, where its length
    // becomes the height.
    ui::Rect shown = slider.convertRectTo(slider.bounds(), brightness->sliderView.get());
    EXPECT_NEAR(shown.width(), 4, 1e-6);
    EXPECT_NEAR(shown.height(), 100, 1e-6);
    EXPECT_NEAR(shown.midX(), 16, 1e-6);
    EXPECT_NEAR(shown.minY(), 14, 1e-6);
    // {0, 2} is the minimum end in the slider's own unturned space, halfway across its thickness
    // of 4. Landing on the largest y is what makes a higher level point upwards.
    ui::Point minimumEnd = slider.convertTo({0, 2}, brightness->sliderView.get());
    EXPECT_NEAR(minimumEnd.y, shown.maxY(), 1e-6);
    // The icon: its bottom 5 above the panel's bottom, centred.
    ui::Rect icon = brightness->currentImageView->frame();
    // The panel is 144 high, so 5 above its bottom is 139.
    EXPECT_NEAR(icon.maxY(), 139, 1e-6);
    EXPECT_NEAR(icon.midX(), 16, 1e-6);
    EXPECT_NEAR(icon.width(), 24, 1e-6);
}

}  // namespace
}  // namespace zuvo
