/*
 * Checks the playback timeline: how seconds become text, how the labels and the two stacked
 * sliders are laid out, and how touches become slider states. The formatting tests call free
 * functions, while the view tests share a fixture that fixes the device class. Layout and touch
 * tests put a view into a window and lay it out before they read frames or send points. Touches
 * enter through the window in window coordinates, pass to the slider view, and come back as states
 * recorded by its delegate.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/LiveIcon.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/TimeFormatting.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoTimelineLabelsView.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoTimelineSliderView.h"
#include "SkinTestSupport.h"

#include <cmath>
#include <limits>

namespace zuvo {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// NaN compares false with every number, while infinity passes a check such as base >= 3600, so the
// two reach a formatter's range checks from opposite sides and both need cases.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(TimeFormattingTests, TheBaseChoosesTheShapeAndTheHoursOfTheTimeHideUnderAnHour) {
    struct Case {
        double time, base;
        const char* text;
    };
    // The base picks the shape: 3787 s is 1:03:07 on 7200, but on 3599 the hour is dropped and
    // 3:07 remains. A base that is not finite gives the same shape as one under a minute, where
    // even the minutes are dropped, so 65 shows as 0:05. Fractions are cut, not rounded (59.99
    // gives 0:59), and a time that is negative or not finite shows as zero in the base's shape.
    const Case cases[] = {
        {7, 59, "0:07"},       {187, 600, "3:07"},     {3787, 7200, "1:03:07"}, {5, 3725, "0:00:05"},
        {3725, 3725, "1:02:05"}, {7, 45, "0:07"},      {45, 45, "0:45"},        {600, 600, "10:00"},
        {59.99, 60, "0:59"},   {60, 60, "1:00"},       {3600, 3600, "1:00:00"}, {3787, 3599, "3:07"},
        {0, 0, "0:00"},        {5, inf, "0:05"},       {65, nan, "0:05"},       {nan, 600, "0:00"},
        {inf, 3600, "0:00:00"}, {36000, 36000, "10:00:00"}, {-0.5, 60, "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(secondsToHoursMinutesSeconds(c.time, c.base), c.text) << c.time << " on " << c.base;
}

TEST(TimeFormattingTests, LeadingZeroPadsSingleDigits) {
    // Two digits is a minimum width, not a limit: 123 passes through uncut.
    const std::pair<long long, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {123, "123"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(leadingZero(n), text) << n;
}

class TimelineTests : public test::VirtualTimeTest {
protected:
    // As a member it is in place before the test body runs, so views made there are built and laid
    // out for this device class.
    test::LayoutDeviceScope device{DeviceType::iphone};
};

// Joins the label texts in subview order, with a bar after each so that the spaces of the divider
// stay visible. The cast is unchecked, so every direct subview has to be a ui::Label.
std::string texts(const ZuvoTimelineLabelsView& view) {
    std::string all;
    for (const auto& sub : view.subviews()) all += static_cast<const ui::Label&>(*sub).text() + "|";
    return all;
}

TEST_F(TimelineTests, LabelsShowTimeDividerAndDurationInTheDurationsShape) {
    struct Case {
        double position, duration;
        const char* shown;
    };
    // The position is formatted on the duration as its base, which is why 5 of 3725 carries an
    // hours digit. With an endless duration the duration label falls back to 0:00 and 65 loses its
    // minute.
    const Case cases[] = {
        {5, 3725, "0:00:05| / |1:02:05|"},
        {7, 45, "0:07| / |0:45|"},
        {187, 600, "3:07| / |10:00|"},
        {65, inf, "0:05| / |0:00|"},
    };
    for (const auto& c : cases) {
        ZuvoTimelineLabelsView view({c.position, c.duration});
        EXPECT_EQ(texts(view), c.shown) << c.position << " of " << c.duration;
    }
    ZuvoTimelineLabelsView view({0, 600});
    view.changeTime(187);
    EXPECT_EQ(view.currentTimeLabel->text(), "3:07");
    // 3725 s is 1 h, 2 min and 5 s, so the new duration also moves its label from the minutes
    // shape to the hours shape.
    view.changeDuration(3725);
    EXPECT_EQ(view.durationLabel->text(), "1:02:05");
    auto font = view.currentTimeLabel->attributedText()->attributesAt(0).font;
    // The font is optional, so the test stops here rather than dereference an empty one.
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->familyName(), "Roboto");
    EXPECT_EQ(font->pointSize(), 12);
}

TEST_F(TimelineTests, LabelsSitLeftToRightAndCentredInTheirHeight) {
    auto window = ui::Window::create({300, 100});
    auto view = std::make_shared<ZuvoTimelineLabelsView>(ZuvoPlayerSkinTimeModel{7, 45});
    window->addSubview(view);
    // Left, top and width are pinned but no height is, so the 14 points expected below have to
    // come from the view itself.
    ui::LayoutConstraint::activate({view->leftAnchor().constraintEqualTo(window->leftAnchor(), 10),
                                    view->topAnchor().constraintEqualTo(window->topAnchor(), 20),
                                    view->widthAnchor().constraintEqualToConstant(200)});
    window->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (ui::Rect{10, 20, 200, 14}));
    const auto& labels = view->subviews();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->frame().minX(), 0);
    // Each label starts where the one before it ends; any gap that is seen comes from the spaces
    // in the divider's text.
    for (std::size_t i = 1; i < 3; ++i) EXPECT_NEAR(labels[i]->frame().minX(), labels[i - 1]->frame().maxX(), 1e-6);
    // 7 is half of the view's height of 14.
    for (const auto& label : labels) EXPECT_NEAR(label->frame().midY(), 7, 1e-6);
}

// Keeps the states in the order they arrive, so a test can compare the whole sequence and not just
// the last one.
struct RecordingSliderDelegate : ZuvoTimelineSliderViewDelegate {
    void timelineSliderDidChangeState(ZuvoTimelineSliderView&, const ZuvoSliderState& state) override {
        states.push_back(state);
    }
    std::vector<ZuvoSliderState> states;
};

// Hosts a slider view of 232 x 20 at y 10 in its window. The sliders inside are inset by 16 on
// either side, which leaves 200 points of track: window x 16 is the minimum and x 216 the maximum.
// The host holds its own reference to the delegate, so the recorded states stay readable for the
// whole test.
struct TimelineHost {
    std::shared_ptr<ui::Window> window = ui::Window::create({232, 40});
    std::shared_ptr<ZuvoTimelineSliderView> view;
    std::shared_ptr<RecordingSliderDelegate> delegate = std::make_shared<RecordingSliderDelegate>();

    explicit TimelineHost(ZuvoPlayerSkinTimeModel time) : view(ZuvoTimelineSliderView::create(time)) {
        view->delegate = delegate;
        window->addSubview(view);
        ui::LayoutConstraint::activate({view->leftAnchor().constraintEqualTo(window->leftAnchor()),
                                        view->widthAnchor().constraintEqualToConstant(232),
                                        view->topAnchor().constraintEqualTo(window->topAnchor(), 10),
                                        view->heightAnchor().constraintEqualToConstant(20)});
        // Points sent by a test are worked out from settled frames, so layout has to be done
        // before the constructor returns.
        window->layoutIfNeeded();
    }
    void send(ui::PointerEvent::Type type, ui::Point p) const { window->sendPointerEvent({type, p}); }
};

TEST_F(TimelineTests, SliderRangeIsTheDurationInWholeSecondsAndTheBufferTrackLiesBelow) {
    TimelineHost host({30, 100.6});
    auto& main = *host.view->mainSlider;
    // The main slider ends on a whole second, 101 for 100.6, while the buffer slider below keeps
    // the fraction.
    EXPECT_EQ(main.maximumValue(), 101);
    EXPECT_EQ(main.minimumValue(), 0);
    EXPECT_EQ(main.value(), 30);
    // The f suffix matters: 100.6 has no exact binary form, so its float and double values differ
    // and an exact comparison with the double would fail.
    EXPECT_EQ(host.view->bufferSlinder->maximumValue(), 100.6f);
    EXPECT_FALSE(host.view->bufferSlinder->isUserInteractionEnabled());
    EXPECT_TRUE(host.view->bufferSlinder->currentThumbImage()->isEmpty());
    ASSERT_EQ(host.view->subviews().size(), 2u);
    // Subviews are drawn in order, so index 0 puts the buffer track beneath the main one. The
    // frames below follow from the view's 232 x 20: (232 - 200) / 2 = 16 and (20 - 3) / 2 = 8.5.
    EXPECT_EQ(host.view->subviews()[0].get(), host.view->bufferSlinder.get());
    // Both 32 points narrower than the view, 3 high, centred.
    for (ui::View* slider : {static_cast<ui::View*>(host.view->bufferSlinder.get()),
                             static_cast<ui::View*>(host.view->mainSlider.get())})
        EXPECT_EQ(slider->frame(), (ui::Rect{16, 8.5, 200, 3}));
}

TEST_F(TimelineTests, ATapAtAQuarterOfTheWidthSetsAQuarterOfTheDuration) {
    TimelineHost host({0, 200});
    // 25 % of the slider's 200 points, in window space: the slider starts at x 16.
    host.send(ui::PointerEvent::Type::down, {66, 20});
    host.send(ui::PointerEvent::Type::up, {66, 20});
    // front() and back() need a non-empty vector. Only the first and last state are pinned, so
    // updates between them would not fail the test.
    ASSERT_FALSE(host.delegate->states.empty());
    EXPECT_EQ(host.delegate->states.front(), ZuvoSliderState::started());
    EXPECT_EQ(host.delegate->states.back(), ZuvoSliderState::finished(50));
    EXPECT_EQ(host.view->mainSlider->value(), 50);
}

TEST_F(TimelineTests, ADragReportsTheValueBeforeEachMoveAndFinishesWithTheLastOne) {
    TimelineHost host({0, 200});
    // Finds the centre of the thumb at value 0 and converts it to window space, the space in which
    // send takes its points.
    ui::Point thumb = host.view->mainSlider->convertTo(
        host.view->mainSlider->thumbRect(host.view->mainSlider->bounds(), host.view->mainSlider->trackRect(
                                                                               host.view->mainSlider->bounds()), 0)
            .center(),
        nullptr);
    host.send(ui::PointerEvent::Type::down, thumb);
    host.send(ui::PointerEvent::Type::move, {thumb.x + 30, thumb.y});
    float afterFirst = host.view->mainSlider->value();
    host.send(ui::PointerEvent::Type::move, {thumb.x + 60, thumb.y});
    float afterSecond = host.view->mainSlider->value();
    host.send(ui::PointerEvent::Type::up, {thumb.x + 60, thumb.y});
    EXPECT_GT(afterFirst, 0);
    EXPECT_GT(afterSecond, afterFirst);
    // An update carries the value from before its move: the first reports 0, the second what the
    // first move set. The value set by the last move is therefore seen only in the finished state.
    std::vector<ZuvoSliderState> expected = {ZuvoSliderState::started(), ZuvoSliderState::updating(0),
                                             ZuvoSliderState::updating(afterFirst),
                                             ZuvoSliderState::finished(afterSecond)};
    EXPECT_EQ(host.delegate->states, expected);
}

TEST_F(TimelineTests, TheWholeSliderViewAreaTakesTouches) {
    TimelineHost host({0, 200});
    auto& main = *host.view->mainSlider;
    // Points of the slider's own space: inside the superview-sized rectangle from its origin.
    EXPECT_TRUE(main.pointInside({0, 0}));
    // The right and bottom edges are exclusive: 231 and 19 are inside, 232 and 20 are not.
    EXPECT_TRUE(main.pointInside({231, 19}));
    EXPECT_FALSE(main.pointInside({232, 5}));
    EXPECT_FALSE(main.pointInside({5, 20}));
    EXPECT_FALSE(main.pointInside({-1, 1}));
    // y 15 is far below the 3-point track, so the buffer slider has the enlarged area too, even
    // though its user interaction is off.
    EXPECT_TRUE(host.view->bufferSlinder->pointInside({100, 15}));
    // A slider alone uses its own bounds.
    ZuvoTimelineSlider lone(10);
    lone.setFrame({0, 0, 50, 3});
    EXPECT_TRUE(lone.pointInside({49, 2}));
    EXPECT_FALSE(lone.pointInside({10, 4}));
}

TEST_F(TimelineTests, LiveIconHasItsSizeForTheDeviceClass) {
    struct Case {
        DeviceType type;
        ui::Size size;
    };
    for (const Case& c : {Case{DeviceType::iphone, {40, 24}}, Case{DeviceType::ipadM, {54, 32}},
                          Case{DeviceType::ipadL, {74, 44}}}) {
        // Overrides the fixture's iphone for one pass and has to exist before the icon is made, so
        // that creation and layout see the same device class.
        test::LayoutDeviceScope scope(c.type);
        auto window = ui::Window::create({200, 100});
        auto icon = std::make_shared<LiveIcon>();
        window->addSubview(icon);
        // The icon gets neither a frame nor size constraints, so the size checked next is its own.
        window->layoutIfNeeded();
        EXPECT_EQ(icon->frame().size, c.size);
        ASSERT_TRUE(icon->image());
        EXPECT_NEAR(icon->image()->size().width, c.size.width, 1e-6);
    }
}

}  // namespace
}  // namespace zuvo
