/*
 * Feeds pointer events into a 400 x 300 window and checks which views, controls and gesture
 * recognizers react, and in what order. Each test builds a small view tree, sends a tap or a drag
 * in window coordinates, and compares the recorded callbacks with an expected list. The window
 * decides by hit testing which view gets a touch; recognizers on that view or its ancestors may
 * then take the touch over, in which case the control sees a cancel in place of a normal end.
 * Slider tests record the tracking calls as well, since their order and the value at each call
 * matter.
 */
#include "Platform/UI/Controls/Button.h"
#include "Platform/UI/Controls/Slider.h"
#include "Platform/UI/Gestures/GestureRecognizer.h"
#include "Platform/UI/Gestures/Touch.h"
#include "Platform/UI/Window.h"
#include "Support/VirtualTimeTest.h"

#include <string>
#include <vector>

namespace zuvo::ui {
namespace {

class InteractionTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, so its environment is in place before the window is
        // created.
        VirtualTimeTest::SetUp();
        window = Window::create({400, 300});
    }
    void tap(Point p) {
        window->sendPointerEvent({PointerEvent::Type::down, p});
        window->sendPointerEvent({PointerEvent::Type::up, p});
    }
    // Sends a down at the first point, a move to each later point, and an up at the last one.
    // Points a, b, c give down a, move b, move c, up c, so the release adds no new position. The
    // list must hold at least one point, because the first is read without a check.
    void drag(std::initializer_list<Point> points) {
        auto it = points.begin();
        window->sendPointerEvent({PointerEvent::Type::down, *it});
        for (++it; it != points.end(); ++it) window->sendPointerEvent({PointerEvent::Type::move, *it});
        window->sendPointerEvent({PointerEvent::Type::up, *(points.end() - 1)});
    }
    // Adds a button that writes its name and event to log. The log is captured by reference and
    // must outlive any event sent to the button; the name is captured by copy because callers pass
    // a temporary. A button added later lies above the earlier ones where they overlap.
    std::shared_ptr<Button> addButton(Rect frame, std::vector<std::string>& log, const std::string& name) {
        auto button = std::make_shared<Button>(frame);
        button->addAction(ControlEvents::touchDown, [&log, name](Control&) { log.push_back(name + ".down"); });
        button->addAction(ControlEvents::touchUpInside, [&log, name](Control&) { log.push_back(name + ".upInside"); });
        button->addAction(ControlEvents::touchUpOutside, [&log, name](Control&) { log.push_back(name + ".upOutside"); });
        button->addAction(ControlEvents::touchCancel, [&log, name](Control&) { log.push_back(name + ".cancel"); });
        window->addSubview(button);
        return button;
    }
    std::shared_ptr<Window> window;
};

TEST_F(InteractionTests, TapOnButtonFiresTouchDownThenTouchUpInside) {
    std::vector<std::string> log;
    auto button = addButton({10, 10, 40, 40}, log, "b");
    button->setTag(7);
    int taggedSender = 0;
    button->addAction(ControlEvents::touchUpInside, [&](Control& sender) { taggedSender = sender.tag(); });
    tap({30, 30});
    EXPECT_EQ(log, (std::vector<std::string>{"b.down", "b.upInside"}));
    EXPECT_EQ(taggedSender, 7);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(InteractionTests, ReleaseFarOutsideTheButtonIsTouchUpOutside) {
    std::vector<std::string> log;
    addButton({10, 10, 40, 40}, log, "b");
    // The button ends at (50, 50), so the release is 150 points away on both axes.
    drag({{30, 30}, {200, 200}});
    EXPECT_EQ(log, (std::vector<std::string>{"b.down", "b.upOutside"}));
}

TEST_F(InteractionTests, ButtonKeepsTapsFromAnAncestorsRecognizerButTheBackgroundDoesNot) {
    std::vector<std::string> log;
    int rootTaps = 0;
    window->addGestureRecognizer(TapGestureRecognizer::create([&](GestureRecognizer&) { ++rootTaps; }));
    addButton({10, 10, 40, 40}, log, "b");
    tap({30, 30});
    EXPECT_EQ(log, (std::vector<std::string>{"b.down", "b.upInside"}));
    EXPECT_EQ(rootTaps, 0);
    // This point misses the button, so the window itself is hit and its recognizer fires.
    tap({300, 200});
    EXPECT_EQ(rootTaps, 1);
}

TEST_F(InteractionTests, HiddenTransparentAndNonInteractiveViewsReceiveNothing) {
    std::vector<std::string> log;
    auto under = addButton({10, 10, 100, 100}, log, "under");
    auto cover = addButton({0, 0, 200, 200}, log, "cover");
    struct Variant {
        const char* name;
        std::function<void(View&)> apply;
    };
    // Each variant makes the cover unable to take touches in a different way. The tap at (50, 50)
    // lies in both buttons, so it must then reach the one underneath and not be swallowed.
    for (const auto& variant : std::vector<Variant>{{"hidden", [](View& v) { v.setHidden(true); }},
                                                    {"alpha 0", [](View& v) { v.setAlpha(0); }},
                                                    {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }},
                                                    {"disabled", [](View& v) { static_cast<Control&>(v).setEnabled(false); }}}) {
        // All four properties are reset so that no variant leaks into the next. The tap that
        // follows shows that the cover does get touches before the variant is applied; without it,
        // a cover that never reacted would pass too.
        cover->setHidden(false);
        cover->setAlpha(1);
        cover->setUserInteractionEnabled(true);
        cover->setEnabled(true);
        log.clear();
        tap({50, 50});
        EXPECT_EQ(log, (std::vector<std::string>{"cover.down", "cover.upInside"})) << variant.name;
        variant.apply(*cover);
        log.clear();
        tap({50, 50});
        EXPECT_EQ(log, (std::vector<std::string>{"under.down", "under.upInside"})) << variant.name;
    }
    // A hidden parent hides its subtree, and an almost transparent one counts as transparent.
    auto parent = View::create({0, 0, 400, 300});
    window->addSubview(parent);
    auto inner = std::make_shared<Button>(Rect{200, 200, 50, 50});
    int innerTaps = 0;
    inner->addAction(ControlEvents::touchUpInside, [&](Control&) { ++innerTaps; });
    parent->addSubview(inner);
    // The alpha is not exactly 0, so this checks that hit testing uses a threshold.
    parent->setAlpha(0.005);
    tap({220, 220});
    parent->setAlpha(1);
    parent->setHidden(true);
    tap({220, 220});
    EXPECT_EQ(innerTaps, 0);
    parent->setHidden(false);
    // The same tap now counts, which shows that the two before it were stopped by the parent's
    // state and not by a wrong position.
    tap({220, 220});
    EXPECT_EQ(innerTaps, 1);
}

TEST_F(InteractionTests, HitTestingFollowsTransforms) {
    auto holder = View::create({100, 100, 100, 20});
    window->addSubview(holder);
    holder->setTransform(Transform::makeRotation(M_PI / 2));  // now 20 wide, 100 tall about (150, 110)
    int taps = 0;
    holder->addGestureRecognizer(TapGestureRecognizer::create([&](GestureRecognizer& g) {
        ++taps;
        Point local = g.locationIn(g.view());
        EXPECT_NEAR(local.x, 50 + 30, 1e-9);  // 30 points below the centre along the rotated axis
        EXPECT_NEAR(local.y, 10, 1e-9);
    }));
    // The rotated view spans x 140 to 160 and y 60 to 160. The tap is (0, 30) from the centre;
    // turned back by a quarter turn that is (30, 0), and added to the local centre (50, 10) it
    // gives (80, 10).
    tap({150, 140});
    EXPECT_EQ(taps, 1);
    tap({180, 110});  // inside the unrotated frame, outside the rotated one
    EXPECT_EQ(taps, 1);
}

/// A slider that records its tracking callbacks with the value each one saw.
struct RecordingSlider : Slider {
    std::vector<std::string> log;
    bool beginTracking(const Touch& t) override {
        // The base class runs first because its answer is what gets logged. The answer must also
        // be returned unchanged, since false means that no further tracking calls follow for this
        // touch.
        bool tracking = Slider::beginTracking(t);
        log.push_back("begin " + std::to_string(tracking));
        return tracking;
    }
    bool continueTracking(const Touch& t) override {
        // Logged before the base class moves the thumb, so the entry shows the value left by the
        // previous event.
        log.push_back("continue from " + std::to_string(int(value())));
        return Slider::continueTracking(t);
    }
    void endTracking(const Touch* t) override {
        log.push_back("end from " + std::to_string(int(value())));
        Slider::endTracking(t);
    }
    void cancelTracking() override {
        Slider::cancelTracking();
        log.push_back("cancel");
    }
};

TEST_F(InteractionTests, DragOnSliderThumbSendsTrackingCallbacksInOrder) {
    auto slider = std::make_shared<RecordingSlider>();
    slider->setFrame({0, 100, 228, 30});  // thumb 28 wide: 200 points of travel
    slider->setMaximumValue(100);
    std::vector<int> changes;
    slider->addAction(ControlEvents::valueChanged, [&](Control& c) { changes.push_back(int(static_cast<Slider&>(c).value())); });
    int downs = 0;
    slider->addAction(ControlEvents::touchDown, [&](Control&) { ++downs; });
    window->addSubview(slider);
    // The thumb's centre starts at x = 14 for value 0, and 200 points of travel cover 100 units,
    // so each step of 50 points adds 25. The change of y to 118 has no effect. The release repeats
    // x = 164, so no fourth valueChanged is sent.
    drag({{14, 115}, {64, 115}, {114, 118}, {164, 115}});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(slider->log, (std::vector<std::string>{"begin 1", "continue from 0", "continue from 25", "continue from 50",
                                                     "end from 75"}));
    EXPECT_EQ(changes, (std::vector<int>{25, 50, 75}));
    EXPECT_FLOAT_EQ(slider->value(), 75);
}

TEST_F(InteractionTests, TouchAwayFromTheThumbDoesNotTrackButStillSendsTouchDown) {
    auto slider = std::make_shared<RecordingSlider>();
    slider->setFrame({0, 100, 228, 30});
    window->addSubview(slider);
    int downs = 0;
    slider->addAction(ControlEvents::touchDown, [&](Control&) { ++downs; });
    // At value 0 the thumb covers x 0 to 28, so a touch at 200 misses it. Tracking is refused, and
    // neither the move nor the release reaches the tracking methods.
    drag({{200, 115}, {150, 115}});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(slider->log, (std::vector<std::string>{"begin 0"}));
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(InteractionTests, TapRecognizerOnASliderCancelsItsTracking) {
    auto slider = std::make_shared<RecordingSlider>();
    slider->setFrame({0, 100, 228, 30});
    slider->setMaximumValue(100);
    window->addSubview(slider);
    std::vector<std::string> order;
    slider->addGestureRecognizer(TapGestureRecognizer::create([&](GestureRecognizer& g) {
        order.push_back("tap at " + std::to_string(int(g.locationIn(slider.get()).x)));
    }));
    // The tap is recognized on release, so the slider receives cancelTracking where endTracking
    // would otherwise come.
    tap({14, 115});
    EXPECT_EQ(slider->log, (std::vector<std::string>{"begin 1", "cancel"}));
    EXPECT_EQ(order, (std::vector<std::string>{"tap at 14"}));
}

TEST_F(InteractionTests, SliderHitTestOverrideWidensTheTouchArea) {
    struct Wide : Slider {
        bool pointInside(Point p) const override {
            // The point arrives in the slider's own coordinates, and the rectangle has the
            // superview's size. Without a superview the slider falls back to its own bounds.
            Rect area = superview() ? Rect{{0, 0}, superview()->bounds().size} : bounds();
            return area.contains(p);
        }
    };
    auto holder = View::create({0, 0, 300, 40});
    window->addSubview(holder);
    auto slider = std::make_shared<Wide>();
    slider->setFrame({0, 18, 300, 3});
    holder->addSubview(slider);
    // The slider starts at y = 18, so this point is (10, 17) in its coordinates: far below its
    // 3-point height but inside the widened area.
    EXPECT_EQ(window->hitTest({10, 35}), slider.get());
    // The holder ends at y = 40, so this point belongs to the window.
    EXPECT_EQ(window->hitTest({10, 60}), window.get());
}

TEST_F(InteractionTests, PanReportsStatesAndTranslation) {
    auto area = View::create({50, 50, 300, 200});
    window->addSubview(area);
    std::vector<std::string> log;
    auto pan = PanGestureRecognizer::create([&](GestureRecognizer& g) {
        auto& p = static_cast<PanGestureRecognizer&>(g);
        Point t = p.translationIn(area.get());
        // The state's integer value is used as the index, so the names must stay in the order of
        // the State enumerators.
        const char* names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
        log.push_back(std::string(names[int(g.state())]) + " " + std::to_string(int(t.x)) + "," + std::to_string(int(t.y)));
    });
    area->addGestureRecognizer(pan);
    // The first move covers only 4 points and reports nothing. Once the pan begins, its
    // translation is counted from the down position, not from where it was recognized: 130 - 100 =
    // 30 and 90 - 100 = -10.
    drag({{100, 100}, {104, 100}, {130, 90}, {150, 80}});
    EXPECT_EQ(log, (std::vector<std::string>{"began 30,-10", "changed 50,-20", "ended 50,-20"}));
    // After the end has been reported the recognizer returns to possible, which lets the same
    // object handle the second gesture below.
    EXPECT_EQ(pan->state(), GestureRecognizer::State::possible);

    log.clear();
    window->sendPointerEvent({PointerEvent::Type::down, {100, 100}});
    window->sendPointerEvent({PointerEvent::Type::move, {100, 130}});
    window->sendPointerEvent({PointerEvent::Type::cancel, {100, 130}});
    EXPECT_EQ(log, (std::vector<std::string>{"began 0,30", "cancelled 0,30"}));
}

TEST_F(InteractionTests, PanTranslationInARotatedViewUsesItsAxes) {
    auto rotated = View::create({100, 100, 100, 20});
    rotated->setTransform(Transform::makeRotation(-M_PI / 2));
    window->addSubview(rotated);
    Point seen;
    auto pan = PanGestureRecognizer::create([&](GestureRecognizer& g) {
        seen = static_cast<PanGestureRecognizer&>(g).translationIn(rotated.get());
    });
    // The recognizer sits on the window, yet the translation follows the axes of the view passed
    // to translationIn. With a quarter turn the other way, that view's x axis points up the
    // screen, so (0, -30) becomes (30, 0).
    window->addGestureRecognizer(pan);
    drag({{150, 110}, {150, 80}});  // 30 points up the screen
    EXPECT_NEAR(seen.x, 30, 1e-9);   // along the rotated view's x axis
    EXPECT_NEAR(seen.y, 0, 1e-9);
}

TEST_F(InteractionTests, PanClaimsTheTouchFromTheViewAndFailsATap) {
    std::vector<std::string> log;
    auto button = addButton({0, 0, 200, 200}, log, "b");
    int taps = 0, pans = 0;
    window->addGestureRecognizer(TapGestureRecognizer::create([&](GestureRecognizer&) { ++taps; }));
    window->addGestureRecognizer(PanGestureRecognizer::create([&](GestureRecognizer&) { ++pans; }));
    // The release at (120, 50) is still inside the button, so the missing upInside comes from the
    // pan taking the touch and not from the position. The first move, 40 points long, is enough to
    // begin the pan.
    drag({{50, 50}, {90, 50}, {120, 50}});
    EXPECT_EQ(log, (std::vector<std::string>{"b.down", "b.cancel"}));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(pans, 3);  // began, changed, ended
}

TEST_F(InteractionTests, TouchLocationIsReportedInTheRequestedView) {
    auto holder = View::create({40, 30, 200, 200});
    window->addSubview(holder);
    Point inHolder, inWindow;
    holder->addGestureRecognizer(TapGestureRecognizer::create([&](GestureRecognizer& g) {
        inHolder = g.locationIn(holder.get());
        // With a null view the location is given in window coordinates. The holder's origin is
        // (40, 30), so (50, 45) in the window is (10, 15) in the holder.
        inWindow = g.locationIn(nullptr);
    }));
    tap({50, 45});
    EXPECT_EQ(inHolder, (Point{10, 15}));
    EXPECT_EQ(inWindow, (Point{50, 45}));
}

}  // namespace
}  // namespace zuvo::ui
