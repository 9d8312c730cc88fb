/*
 * Runs view animations on a virtual clock and compares the shown opacity, completion flags and
 * published values at chosen instants. Setting alpha inside an animate block changes the view's
 * own value at once, while the layer's presentation opacity moves as advance() passes time. The
 * last two tests never advance the clock: they check an activity indicator's visibility and the
 * main screen's brightness.
 */
#include "Platform/UI/Controls/ActivityIndicatorView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Support/VirtualTimeTest.h"

#include <vector>

namespace zuvo::ui {
namespace {

class AnimationTests : public test::VirtualTimeTest {};

TEST_F(AnimationTests, AlphaChangesAtOnceAndIsShownAlongTheEaseInCurve) {
    auto view = View::create({0, 0, 10, 10});
    std::vector<double> observed;
    // Subscribing delivers the current alpha straight away, which is the leading 1 expected below.
    // The 0 comes from setAlpha, and no in-between value is published.
    auto subscription = view->alphaValue().sink([&](const double& a) { observed.push_back(a); });
    std::vector<bool> completions;
    View::animate(0.2, 0, AnimationCurve::easeIn, [&] { view->setAlpha(0); },
                  [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(observed, (std::vector<double>{1, 0}));
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_DOUBLE_EQ(view->layer().presentationOpacity(), 1);

    advance(0.1);
    // Ease-in is slow at first: half the time covers well under half the way.
    double halfway = view->layer().presentationOpacity();
    EXPECT_NEAR(halfway, 1 - TimingFunction::easeIn().evaluate(0.5), 1e-9);
    EXPECT_GT(halfway, 0.6);
    EXPECT_TRUE(completions.empty());

    advance(0.1);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
    EXPECT_FALSE(view->layer().hasOpacityAnimation());
    EXPECT_DOUBLE_EQ(view->layer().presentationOpacity(), 0);
}

TEST_F(AnimationTests, ANewAnimationStartsFromTheShownValueAndEndsTheOldOneUnfinished) {
    auto view = View::create();
    std::vector<std::pair<int, bool>> completions;
    View::animate(0.2, 0, AnimationCurve::linear, [&] { view->setAlpha(0); },
                  [&](bool f) { completions.emplace_back(1, f); });
    advance(0.1);
    View::animate(0.2, 0, AnimationCurve::linear, [&] { view->setAlpha(1); },
                  [&](bool f) { completions.emplace_back(2, f); });
    // The first fade is half done, so the second starts from the shown 0.5 and not from the alpha
    // of 0 already set. After half of its own 0.2 seconds it stands at 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(view->layer().presentationOpacity(), 0.5, 1e-9);
    advance(0.1);
    EXPECT_NEAR(view->layer().presentationOpacity(), 0.75, 1e-9);
    advance(0.1);
    EXPECT_EQ(completions, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_DOUBLE_EQ(view->layer().presentationOpacity(), 1);
}

TEST_F(AnimationTests, DelayHoldsTheOldValueUntilItPasses) {
    auto view = View::create();
    View::animate(0.1, 0.5, AnimationCurve::linear, [&] { view->setAlpha(0.2); });
    advance(0.4);
    EXPECT_DOUBLE_EQ(view->layer().presentationOpacity(), 1);
    // Now 0.55 seconds have passed, 0.05 beyond the delay and half the duration: 1 - 0.8 * 0.5 =
    // 0.6.
    advance(0.15);
    EXPECT_NEAR(view->layer().presentationOpacity(), 0.6, 1e-9);
}

TEST_F(AnimationTests, ActivityIndicatorIsHiddenWhileStopped) {
    auto indicator = ActivityIndicatorView::create(ActivityIndicatorView::Style::large);
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_EQ(indicator->intrinsicContentSize(), (Size{37, 37}));
    indicator->startAnimating();
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_FALSE(indicator->isHidden());
    indicator->stopAnimating();
    EXPECT_TRUE(indicator->isHidden());
}

TEST_F(AnimationTests, ScreenBrightnessIsClampedAndObservable) {
    auto& screen = Screen::main();
    screen.setBrightness(0.5);
    std::vector<double> seen;
    auto subscription = screen.brightnessValue().sink([&](const double& b) { seen.push_back(b); });
    screen.setBrightness(0.8);
    // The repeated value must not be published again, and the 3 after it arrives as 1.0.
    screen.setBrightness(0.8);
    screen.setBrightness(3);
    EXPECT_EQ(seen, (std::vector<double>{0.5, 0.8, 1.0}));
    EXPECT_EQ(screen.brightness(), 1.0);
    // The screen is not owned by this test, so without this line it would stay at 1.0 afterwards.
    screen.setBrightness(0.5);
}

}  // namespace
}  // namespace zuvo::ui
