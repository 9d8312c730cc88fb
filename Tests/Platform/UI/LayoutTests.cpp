/*
 * Checks the constraint layout of views by comparing solved frames with values worked out by hand.
 * A table of cases builds small view trees inside a 400 x 300 window, and one parameterised test
 * lays out the case's window once, then compares the frames that were recorded. A second group of
 * tests covers what a single solve can't show: conflicting constraints, views that are removed or
 * destroyed, repeated passes, traits and transforms. That group shares a fixture which collects
 * reported layout issues for the length of a test. Changes to a tree show up in frames only after
 * `layoutIfNeeded`, so the tests call it before they read a solved frame.
 */
#include "Platform/UI/Controls/Button.h"
#include "Platform/UI/Controls/ImageView.h"
#include "Platform/UI/Controls/Label.h"
#include "Platform/UI/Controls/StackView.h"
#include "Platform/UI/Layout/LayoutIssue.h"
#include "Platform/UI/Window.h"
#include "Support/VirtualTimeTest.h"

#include <functional>
#include <map>
#include <string>

namespace zuvo::ui {

// These operators sit outside the unnamed namespace because gtest finds printers by
// argument-dependent lookup, which does not look into an unnamed namespace. Without them a failed
// comparison would print raw bytes instead of coordinates.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << " x " << s.height; }
std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << ", " << p.y << ")"; }

namespace {

// The SVG has a viewBox but no width or height attribute, so the image's size comes from the
// viewBox alone: `boxImage(40, 24)` yields the 40 x 24 that the image cases expect as intrinsic
// size.
ImagePtr boxImage(int width, int height) {
    return Image::fromSvgData("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " + std::to_string(width) + " " +
                              std::to_string(height) + "'><rect width='100%' height='100%' fill='#fff'/></svg>");
}

/// A window of 400 x 300 points and named views; `expect` records the frame a view must get.
struct Scene {
    std::shared_ptr<Window> window = Window::create({400, 300});
    // Holds the views by name so that later lookups and `parent` arguments can find them. Views
    // that a case creates without `add` must be put here by hand before their frame can be
    // expected.
    std::map<std::string, ViewPtr> views;
    // Frames are in the coordinates of the view's superview, not of the window.
    std::vector<std::pair<std::string, Rect>> expected;

    // Prepares a view for constraints, puts it under the window or under a named parent, and
    // returns it with its concrete type so that a case can go on to call, say, stack view methods.
    // A parent must have been added before its children, as `at` throws for an unknown name.
    // Reusing a name replaces the map entry, but the earlier view is not taken out of the tree.
    template <class V = View>
    std::shared_ptr<V> add(const std::string& name, std::shared_ptr<V> view, const std::string& parent = "") {
        // Turned off so that the view's own frame adds no constraints, which would compete with
        // those of the case.
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        (parent.empty() ? window : views.at(parent))->addSubview(view);
        views[name] = view;
        return view;
    }
    ViewPtr add(const std::string& name, const std::string& parent = "") { return add(name, View::create(), parent); }
    // Uses `at` so that a misspelt name in an expectation throws, where the map's own `[]` would
    // insert a null pointer and dereference it.
    View& operator[](const std::string& name) { return *views.at(name); }
    void expect(const std::string& name, Rect frame) { expected.emplace_back(name, frame); }
};

struct LayoutCase {
    // Also becomes the gtest name once other characters are replaced by underscores, so two names
    // must still differ after that replacement.
    const char* name;
    // Builds the tree and records expectations but does not lay out; the test does that after the
    // function returns.
    std::function<void(Scene&)> build;
};

// The table of cases. A new entry needs only a name and a function, and its numbers should follow
// from the 400 x 300 window.
const LayoutCase kCases[] = {
    {"pins to all edges with insets",
     [](Scene& s) {
         auto v = s.add("v");
         LayoutConstraint::activate({v->topAnchor().constraintEqualTo(s.window->topAnchor(), 10),
                                     v->leadingAnchor().constraintEqualTo(s.window->leadingAnchor(), 12),
                                     v->trailingAnchor().constraintEqualTo(s.window->trailingAnchor(), -14),
                                     v->bottomAnchor().constraintEqualTo(s.window->bottomAnchor(), -16)});
         // Trailing and bottom constants are negative because they move the edge inwards: the
         // right edge is 400 - 14 = 386, so the width is 386 - 12 = 374, and the height is 300 -
         // 16 - 10 = 274.
         s.expect("v", {12, 10, 374, 274});
     }},
    {"centres with constant sizes",
     [](Scene& s) {
         auto v = s.add("v");
         LayoutConstraint::activate({v->widthAnchor().constraintEqualToConstant(100),
                                     v->heightAnchor().constraintEqualToConstant(50),
                                     v->centerXAnchor().constraintEqualTo(s.window->centerXAnchor()),
                                     v->centerYAnchor().constraintEqualTo(s.window->centerYAnchor(), -16.5)});
         // The window's centre is (200, 150). The vertical centre moves to 133.5, and half the
         // height above it gives 108.5, so the half point must survive without rounding.
         s.expect("v", {150, 108.5, 100, 50});
     }},
    {"chains anchors across siblings and a multiplier",
     [](Scene& s) {
         auto a = s.add("a");
         auto b = s.add("b");
         auto c = s.add("c");
         LayoutConstraint::activate({
             a->topAnchor().constraintEqualTo(s.window->topAnchor(), 20),
             a->leftAnchor().constraintEqualTo(s.window->leftAnchor(), 20),
             a->widthAnchor().constraintEqualToConstant(50),
             a->heightAnchor().constraintEqualTo(a->widthAnchor()),
             b->leadingAnchor().constraintEqualTo(a->trailingAnchor(), 10),
             b->topAnchor().constraintEqualTo(a->bottomAnchor(), 5),
             b->widthAnchor().constraintEqualTo(a->widthAnchor()),
             b->heightAnchor().constraintEqualTo(a->heightAnchor(), 0.5, 0),
             c->leftAnchor().constraintEqualTo(b->rightAnchor()),
             c->rightAnchor().constraintEqualTo(s.window->rightAnchor()),
             c->centerYAnchor().constraintEqualTo(b->centerYAnchor()),
             c->heightAnchor().constraintEqualToConstant(4),
         });
         s.expect("a", {20, 20, 50, 50});
         // b starts 10 after a's right edge at 70 and 5 below its bottom edge at 70. Its height is
         // half of a's, 25.
         s.expect("b", {80, 75, 50, 25});
         // c has no width of its own: it stretches from b's right edge at 130 to the window's at
         // 400. Its centre is b's, 75 + 12.5 = 87.5, so its top is 85.5.
         s.expect("c", {130, 85.5, 270, 4});
     }},
    {"nested views take positions in their superview's space",
     [](Scene& s) {
         auto outer = s.add("outer");
         auto inner = s.add("inner", "outer");
         LayoutConstraint::activate({outer->topAnchor().constraintEqualTo(s.window->topAnchor(), 100),
                                     outer->leftAnchor().constraintEqualTo(s.window->leftAnchor(), 50),
                                     outer->widthAnchor().constraintEqualToConstant(200),
                                     outer->heightAnchor().constraintEqualToConstant(100),
                                     inner->bottomAnchor().constraintEqualTo(outer->bottomAnchor(), -10),
                                     inner->rightAnchor().constraintEqualTo(outer->rightAnchor(), -10),
                                     inner->widthAnchor().constraintEqualToConstant(30),
                                     inner->heightAnchor().constraintEqualToConstant(20)});
         s.expect("outer", {50, 100, 200, 100});
         // Measured inside outer: the right edge is 200 - 10 = 190 and the bottom 100 - 10 = 90,
         // which puts the origin at (160, 70). In window coordinates it would be (210, 170).
         s.expect("inner", {160, 70, 30, 20});
     }},
    {"a view with a fixed frame anchors constrained ones",
     [](Scene& s) {
         // Skips `add` on purpose of the case: `add` would switch off the mask translation, and
         // here the given frame itself must act as the fixed position that v is anchored to.
         auto fixed = View::create({30, 40, 50, 60});
         s.window->addSubview(fixed);
         s.views["fixed"] = fixed;
         auto v = s.add("v");
         LayoutConstraint::activate({v->topAnchor().constraintEqualTo(fixed->bottomAnchor(), 5),
                                     v->leadingAnchor().constraintEqualTo(fixed->leadingAnchor()),
                                     v->widthAnchor().constraintEqualTo(fixed->widthAnchor(), 2, 0),
                                     v->heightAnchor().constraintEqualToConstant(10)});
         s.expect("fixed", {30, 40, 50, 60});
         // The fixed view ends at y = 40 + 60 = 100, so v starts at 105, and its width is twice
         // 50.
         s.expect("v", {30, 105, 100, 10});
     }},
    {"an image view takes its image's size",
     [](Scene& s) {
         auto image = s.add("image", ImageView::create(boxImage(40, 24)));
         LayoutConstraint::activate({image->centerXAnchor().constraintEqualTo(s.window->centerXAnchor()),
                                     image->bottomAnchor().constraintEqualTo(s.window->bottomAnchor(), -16)});
         // No size constraint is set, so 40 x 24 comes from the image. Centring gives x = 200 -
         // 20, and the bottom edge at 284 gives y = 260.
         s.expect("image", {180, 260, 40, 24});
     }},
    {"explicit size beats the intrinsic one",
     [](Scene& s) {
         auto image = s.add("image", ImageView::create(boxImage(40, 24)));
         LayoutConstraint::activate({image->leftAnchor().constraintEqualTo(s.window->leftAnchor()),
                                     image->topAnchor().constraintEqualTo(s.window->topAnchor()),
                                     image->widthAnchor().constraintEqualToConstant(80)});
         // Only the width is overridden. The height stays at the image's 24, so the aspect ratio
         // is not kept.
         s.expect("image", {0, 0, 80, 24});
     }},
    {"a button takes its image's size",
     [](Scene& s) {
         auto button = Button::create();
         button->setImage(boxImage(24, 28));
         s.add("button", button);
         LayoutConstraint::activate({button->leftAnchor().constraintEqualTo(s.window->leftAnchor(), 1),
                                     button->topAnchor().constraintEqualTo(s.window->topAnchor(), 2)});
         s.expect("button", {1, 2, 24, 28});
     }},
    {"horizontal stack, bottom alignment, equal spacing, sized by its content",
     [](Scene& s) {
         auto stack = s.add("stack", StackView::create());
         stack->setAlignment(StackView::Alignment::bottom);
         stack->setDistribution(StackView::Distribution::equalSpacing);
         stack->setSpacing(10);
         auto big = Button::create(), small = Button::create();
         auto icon = ImageView::create(boxImage(20, 10));
         // The explicit `ViewPtr` vector is needed because buttons and image views have different
         // pointer types, which a plain braced list could not deduce.
         for (auto v : std::vector<ViewPtr>{big, small, icon}) stack->addArrangedSubview(v);
         // The stack becomes the parent of these views, so they don't go through `add` and are
         // registered here for the expectations.
         s.views["big"] = big;
         s.views["small"] = small;
         s.views["icon"] = icon;
         LayoutConstraint::activate({big->widthAnchor().constraintEqualToConstant(40),
                                     big->heightAnchor().constraintEqualToConstant(40),
                                     small->widthAnchor().constraintEqualToConstant(30),
                                     small->heightAnchor().constraintEqualToConstant(20),
                                     stack->rightAnchor().constraintEqualTo(s.window->rightAnchor(), -8),
                                     stack->bottomAnchor().constraintEqualTo(s.window->bottomAnchor(), -8)});
         // The width is the content plus two gaps, 40 + 30 + 20 + 2 * 10 = 110, and the height is
         // that of the tallest view, 40. Right and bottom edges at 392 and 292 then give the
         // origin (282, 252).
         s.expect("stack", {282, 252, 110, 40});
         s.expect("big", {0, 0, 40, 40});
         // Bottom alignment puts the 20 high button at y = 40 - 20; the 10 high icon below lands
         // at 30 for the same reason.
         s.expect("small", {50, 20, 30, 20});
         s.expect("icon", {90, 30, 20, 10});
     }},
    {"an equal-spacing stack made wider spreads its gaps evenly",
     [](Scene& s) {
         auto stack = s.add("stack", StackView::create());
         stack->setDistribution(StackView::Distribution::equalSpacing);
         stack->setAlignment(StackView::Alignment::center);
         stack->setSpacing(4);
         auto a = ImageView::create(boxImage(10, 10)), b = ImageView::create(boxImage(20, 6)),
              c = ImageView::create(boxImage(10, 10));
         for (auto v : std::vector<ViewPtr>{a, b, c}) stack->addArrangedSubview(v);
         s.views["b"] = b;
         s.views["c"] = c;
         LayoutConstraint::activate({stack->leftAnchor().constraintEqualTo(s.window->leftAnchor()),
                                     stack->topAnchor().constraintEqualTo(s.window->topAnchor()),
                                     stack->widthAnchor().constraintEqualToConstant(100)});
         s.expect("stack", {0, 0, 100, 10});
         // The views take 10 + 20 + 10 = 40 of the 100 points, which leaves 60 for two gaps of 30;
         // the spacing of 4 acts as a minimum. So b starts at 10 + 30 = 40 and c at 60 + 30 = 90.
         // Centring puts b at y = (10 - 6) / 2 = 2.
         s.expect("b", {40, 2, 20, 6});
         s.expect("c", {90, 0, 10, 10});
     }},
    {"a hidden arranged view leaves the stack",
     [](Scene& s) {
         auto stack = s.add("stack", StackView::create());
         stack->setSpacing(5);
         auto a = ImageView::create(boxImage(10, 10)), b = ImageView::create(boxImage(10, 10)),
              c = ImageView::create(boxImage(10, 10));
         for (auto v : std::vector<ViewPtr>{a, b, c}) stack->addArrangedSubview(v);
         // Hidden after it was added, so the stack has to react to the change and drop both the
         // view and one gap: 10 + 5 + 10 = 25 wide, with c at 15.
         b->setHidden(true);
         s.views["c"] = c;
         LayoutConstraint::activate({stack->leftAnchor().constraintEqualTo(s.window->leftAnchor()),
                                     stack->topAnchor().constraintEqualTo(s.window->topAnchor())});
         s.expect("stack", {0, 0, 25, 10});
         s.expect("c", {15, 0, 10, 10});
     }},
    {"safe area of the window and of a view partly outside it",
     [](Scene& s) {
         // The order is top, left, bottom, right. For v that leaves a width of 400 - 44 - 40 = 316
         // and a height of 300 - 20 - 10 = 270.
         s.window->setSafeAreaInsets({20, 44, 10, 40});
         auto v = s.add("v");
         LayoutConstraint::activate(
             {v->topAnchor().constraintEqualTo(s.window->safeAreaLayoutGuide().topAnchor()),
              v->leadingAnchor().constraintEqualTo(s.window->safeAreaLayoutGuide().leadingAnchor()),
              v->trailingAnchor().constraintEqualTo(s.window->safeAreaLayoutGuide().trailingAnchor()),
              v->bottomAnchor().constraintEqualTo(s.window->safeAreaLayoutGuide().bottomAnchor())});
         auto panel = s.add("panel");
         auto child = s.add("child", "panel");
         auto& guide = panel->safeAreaLayoutGuide();
         LayoutConstraint::activate({panel->leftAnchor().constraintEqualTo(s.window->leftAnchor()),
                                     panel->topAnchor().constraintEqualTo(s.window->topAnchor(), 100),
                                     panel->widthAnchor().constraintEqualToConstant(200),
                                     panel->bottomAnchor().constraintEqualTo(s.window->bottomAnchor()),
                                     child->leftAnchor().constraintEqualTo(guide.leftAnchor()),
                                     child->widthAnchor().constraintEqualTo(guide.widthAnchor()),
                                     child->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
                                     child->heightAnchor().constraintEqualToConstant(30)});
         s.expect("v", {44, 20, 316, 270});
         s.expect("panel", {0, 100, 200, 200});
         // A view's safe area is inset only where the window's unsafe margin overlaps it. The
         // panel covers x 0 to 200 and y 100 to 300, so it gets 44 on the left and 10 at the
         // bottom, but nothing on the right (the margin starts at 360) or at the top. The child is
         // therefore 200 - 44 = 156 wide and ends at 190 in the panel's space.
         s.expect("child", {44, 160, 156, 30});
     }},
    {"a deactivated constraint no longer counts",
     [](Scene& s) {
         auto v = s.add("v");
         auto narrow = v->widthAnchor().constraintEqualToConstant(100);
         auto wide = v->widthAnchor().constraintEqualToConstant(200);
         LayoutConstraint::activate({v->leftAnchor().constraintEqualTo(s.window->leftAnchor()),
                                     v->topAnchor().constraintEqualTo(s.window->topAnchor()),
                                     v->heightAnchor().constraintEqualToConstant(10), narrow, wide});
         // Both widths are active until here and would contradict each other; taking one out
         // before the layout must leave just the 200.
         LayoutConstraint::deactivate({narrow});
         s.expect("v", {0, 0, 200, 10});
     }},
    {"an optional constraint yields to a required one",
     [](Scene& s) {
         auto v = s.add("v");
         auto weak = v->widthAnchor().constraintEqualToConstant(300);
         // Lowered before activation, so the width of 300 is a wish. It can't be met under the
         // limit of 120, and the solver goes as near to it as it can, which is 120.
         weak->setPriority(500);
         LayoutConstraint::activate({v->leftAnchor().constraintEqualTo(s.window->leftAnchor()),
                                     v->topAnchor().constraintEqualTo(s.window->topAnchor()),
                                     v->heightAnchor().constraintEqualToConstant(10), weak,
                                     v->widthAnchor().constraintLessThanOrEqualToConstant(120)});
         s.expect("v", {0, 0, 120, 10});
     }},
};

class LayoutTests : public test::VirtualTimeTest, public ::testing::WithParamInterface<LayoutCase> {};

// Builds the case in a fresh scene, lays it out once and compares the four frame values
// separately, so a failure names the view and shows the whole frame. The small tolerance allows
// for floating-point rounding in the solver.
TEST_P(LayoutTests, SolvesToTheExpectedFrames) {
    Scene scene;
    GetParam().build(scene);
    scene.window->layoutIfNeeded();
    for (const auto& [name, frame] : scene.expected) {
        Rect got = scene[name].frame();
        EXPECT_NEAR(got.minX(), frame.minX(), 1e-6) << name << " " << got;
        EXPECT_NEAR(got.minY(), frame.minY(), 1e-6) << name << " " << got;
        EXPECT_NEAR(got.width(), frame.width(), 1e-6) << name << " " << got;
        EXPECT_NEAR(got.height(), frame.height(), 1e-6) << name << " " << got;
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, LayoutTests, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // Gtest accepts only letters, digits and underscores in a parameter
                             // name. The cast matters because `isalnum` is undefined for negative
                             // `char` values.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Fixture that records reported layout issues, so tests can check both that a problem was reported
// and that none was.
class LayoutBehaviourTests : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // The handler captures `this`, so it must not outlive the fixture. `TearDown` puts the
        // earlier handler back before the base class shuts down, in the reverse order of this
        // set-up.
        previous = setLayoutIssueHandler([this](const LayoutIssue& issue) { issues.push_back(issue); });
    }
    void TearDown() override {
        setLayoutIssueHandler(previous);
        VirtualTimeTest::TearDown();
    }
    std::vector<LayoutIssue> issues;
    LayoutIssueHandler previous;
};

// Takes one tree through three states: two widths in conflict, a third constraint that conflicts
// with both, and finally no conflict.
TEST_F(LayoutBehaviourTests, ContradictingRequiredConstraintsAreReportedAndBroken) {
    auto window = Window::create({400, 300});
    auto v = View::create();
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    window->addSubview(v);
    auto narrow = v->widthAnchor().constraintEqualToConstant(100);
    auto wide = v->widthAnchor().constraintEqualToConstant(200);
    LayoutConstraint::activate({v->leftAnchor().constraintEqualTo(window->leftAnchor(), 5),
                                v->topAnchor().constraintEqualTo(window->topAnchor()),
                                v->heightAnchor().constraintEqualToConstant(10), narrow, wide});
    window->layoutIfNeeded();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].kind, LayoutIssue::Kind::unsatisfiable);
    // Either width may be given up; the test fixes only that the issue names one of them and that
    // the other one decides the frame.
    ASSERT_TRUE(issues[0].constraint == narrow || issues[0].constraint == wide);
    // Everything else holds, including whichever width was kept.
    double kept = issues[0].constraint == narrow ? 200 : 100;
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(v->frame(), (Rect{5, 0, kept, 10}));

    // A pin to the right edge as well: both widths now contradict it once it is kept.
    issues.clear();
    auto right = v->rightAnchor().constraintEqualTo(window->rightAnchor(), -20);
    right->setActive(true);
    window->layoutIfNeeded();
    EXPECT_FALSE(issues.empty());
    Rect f = v->frame();
    // With the left edge at 5 and the right at 380 the width would be 375, which is neither 100
    // nor 200. One side has to give way, and the test leaves open which, as long as the left edge
    // stays put.
    bool rightHeld = f.maxX() == 380, widthHeld = f.width() == 100 || f.width() == 200;
    EXPECT_TRUE(rightHeld || widthHeld) << f;
    EXPECT_EQ(f.minX(), 5);

    // Removing the contradiction solves cleanly again.
    issues.clear();
    LayoutConstraint::deactivate({wide, right});
    window->layoutIfNeeded();
    EXPECT_TRUE(issues.empty());
    // The narrow width must apply now even if it was the one broken in the first layout, so
    // breaking a constraint must not last beyond the conflict.
    EXPECT_EQ(v->frame(), (Rect{5, 0, 100, 10}));
}

// The two views share no ancestor, so no view could hold the constraint. Activation has to fail
// with an issue and leave the constraint inactive.
TEST_F(LayoutBehaviourTests, ConstraintBetweenSeparateTreesIsReportedAndNotActivated) {
    auto a = View::create(), b = View::create();
    auto c = a->leftAnchor().constraintEqualTo(b->leftAnchor());
    c->setActive(true);
    EXPECT_FALSE(c->isActive());
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].kind, LayoutIssue::Kind::noCommonAncestor);
}

TEST_F(LayoutBehaviourTests, RemovingAViewDropsItsConstraintsToTheRestOnly) {
    auto window = Window::create({400, 300});
    auto a = View::create(), b = View::create();
    for (auto& v : {a, b}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        window->addSubview(v);
    }
    auto crossing = b->leftAnchor().constraintEqualTo(a->rightAnchor());
    auto own = b->widthAnchor().constraintEqualToConstant(30);
    LayoutConstraint::activate({crossing, own, a->widthAnchor().constraintEqualToConstant(10)});
    // Each constraint is kept by the nearest common ancestor of its items.
    EXPECT_EQ(window->constraints().size(), 1u);
    // b's width refers to b alone, so b holds it itself. That is why it stays active below when b
    // leaves the window, while the crossing constraint is dropped.
    EXPECT_EQ(b->constraints().size(), 1u);
    b->removeFromSuperview();
    EXPECT_FALSE(crossing->isActive());
    EXPECT_TRUE(own->isActive());
    EXPECT_TRUE(window->constraints().empty());
    // Re-adding and re-activating does not pile constraints up.
    window->addSubview(b);
    // A new constraint object is made, so the count of one below also proves that the window let
    // go of the old one.
    crossing = b->leftAnchor().constraintEqualTo(a->rightAnchor());
    crossing->setActive(true);
    EXPECT_EQ(window->constraints().size(), 1u);
}

TEST_F(LayoutBehaviourTests, FirstAttributeAndItemsAreReported) {
    auto window = Window::create({100, 100});
    auto v = View::create();
    window->addSubview(v);
    // Never activated: the items, attributes and constant can be read from a constraint as soon as
    // it is created.
    auto c = v->centerYAnchor().constraintEqualTo(window->centerYAnchor(), 3);
    EXPECT_EQ(c->firstAttribute(), LayoutAttribute::centerY);
    EXPECT_EQ(c->secondAttribute(), LayoutAttribute::centerY);
    EXPECT_EQ(c->firstItem(), v.get());
    EXPECT_EQ(c->secondItem(), window.get());
    EXPECT_EQ(c->constant(), 3);
}

TEST_F(LayoutBehaviourTests, ConstraintsOfADestroyedViewDisappear) {
    auto window = Window::create({100, 100});
    LayoutConstraintPtr c;
    {
        auto v = View::create();
        window->addSubview(v);
        c = v->widthAnchor().constraintEqualTo(window->widthAnchor());
        c->setActive(true);
        // Taken out of the window before the block drops this test's last reference to the view.
        // The constraint outlives it through `c`, and must then report a null first item instead
        // of keeping the view alive or pointing to freed memory.
        v->removeFromSuperview();
    }
    EXPECT_FALSE(c->isActive());
    EXPECT_EQ(c->firstItem(), nullptr);
    // Has no expectation of its own; it checks that a layout still runs after the constraint's
    // view is gone.
    window->layoutIfNeeded();
}

TEST_F(LayoutBehaviourTests, WrappingLabelGrowsTallerWhenNarrowed) {
    auto window = Window::create({800, 300});
    auto label = Label::create("A sentence long enough to need more than one line at a narrow width.");
    // Zero lifts the limit on lines, which lets the label wrap as far as its width demands.
    label->setNumberOfLines(0);
    label->setFont(Font::named("Roboto", 14).value());
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    window->addSubview(label);
    auto width = label->widthAnchor().constraintEqualToConstant(700);
    LayoutConstraint::activate({label->leftAnchor().constraintEqualTo(window->leftAnchor()),
                                label->topAnchor().constraintEqualTo(window->topAnchor()), width});
    window->layoutIfNeeded();
    // The height is not constrained, so it comes from the text at the solved width. The bounds of
    // 10 and 25 below confirm that 700 points really hold the text on one line, which makes this a
    // usable unit for the later comparison.
    double oneLine = label->frame().height();
    EXPECT_GT(oneLine, 10);
    EXPECT_LT(oneLine, 25);
    // Changing the constant of an active constraint must by itself mark the layout as stale, as
    // nothing else asks for a new pass here.
    width->setConstant(120);
    window->layoutIfNeeded();
    EXPECT_GT(label->frame().height(), 3 * oneLine);
    EXPECT_EQ(label->frame().width(), 120);
}

TEST_F(LayoutBehaviourTests, LayoutSubviewsRunsAfterFramesAreSetAndTraitsPropagate) {
    // Records the frame at the moment of the layout call, which shows that frames are assigned
    // before `layoutSubviews` runs. It also stores the old and new vertical size class of a trait
    // change, with `unspecified` standing in when there was no previous collection.
    struct Probe : View {
        std::vector<Rect> seen;
        std::vector<std::pair<UserInterfaceSizeClass, UserInterfaceSizeClass>> traitChanges;
        void layoutSubviews() override { seen.push_back(frame()); }
        void traitCollectionDidChange(std::optional<TraitCollection> previous) override {
            traitChanges.emplace_back(previous ? previous->verticalSizeClass : UserInterfaceSizeClass::unspecified,
                                      traitCollection().verticalSizeClass);
        }
    };
    auto window = Window::create({200, 100});
    auto probe = std::make_shared<Probe>();
    probe->setTranslatesAutoresizingMaskIntoConstraints(false);
    window->addSubview(probe);
    auto width = probe->widthAnchor().constraintEqualToConstant(50);
    LayoutConstraint::activate({width, probe->heightAnchor().constraintEqualToConstant(20)});
    window->layoutIfNeeded();
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0].size, (Size{50, 20}));
    window->layoutIfNeeded();
    EXPECT_EQ(probe->seen.size(), 1u);  // nothing changed, no pass
    width->setConstant(70);
    window->layoutIfNeeded();
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[1].size.width, 70);

    window->setTraitCollection({UserInterfaceSizeClass::compact, UserInterfaceSizeClass::compact});
    window->setTraitCollection({UserInterfaceSizeClass::compact, UserInterfaceSizeClass::regular});
    // Exactly two changes means that both settings on the window reached the subview. The second
    // pair runs from compact to regular because the second value of the collection is the vertical
    // class.
    ASSERT_EQ(probe->traitChanges.size(), 2u);
    EXPECT_EQ(probe->traitChanges[1],
              std::make_pair(UserInterfaceSizeClass::compact, UserInterfaceSizeClass::regular));
}

TEST_F(LayoutBehaviourTests, ReaddingAndPinningSubviewsInLayoutSubviewsSettlesWithoutPilingUp) {
    // A container that, on each of its layout passes, puts its child back on top and pins it.
    struct Container : View {
        ViewPtr child = View::create();
        int passes = 0;
        void layoutSubviews() override {
            ++passes;
            // Removing the child drops its four constraints to the container, so the four
            // activated below replace them instead of adding to them. On the first pass the child
            // has no superview yet, and the call must cope with that.
            child->removeFromSuperview();
            child->setTranslatesAutoresizingMaskIntoConstraints(false);
            addSubview(child);
            LayoutConstraint::activate({child->leadingAnchor().constraintEqualTo(leadingAnchor()),
                                        child->trailingAnchor().constraintEqualTo(trailingAnchor()),
                                        child->topAnchor().constraintEqualTo(topAnchor()),
                                        child->bottomAnchor().constraintEqualTo(bottomAnchor())});
        }
    };
    auto window = Window::create({300, 200});
    auto container = std::make_shared<Container>();
    container->setFrame({10, 20, 120, 80});
    window->addSubview(container);
    window->layoutIfNeeded();
    EXPECT_EQ(container->child->frame(), (Rect{0, 0, 120, 80}));
    EXPECT_EQ(container->constraints().size(), 4u);
    // How many passes it takes to settle is left open, since the pass itself changes the tree and
    // its constraints. What counts is that the number stays the same on the next layout.
    int passes = container->passes;
    EXPECT_GE(passes, 1);
    window->layoutIfNeeded();
    EXPECT_EQ(container->passes, passes);  // settled: nothing runs again
    // A new size must trigger another pass, after which the child fills 150 x 90 and there are
    // still four constraints.
    container->setFrame({10, 20, 150, 90});
    window->layoutIfNeeded();
    EXPECT_EQ(container->child->frame(), (Rect{0, 0, 150, 90}));
    EXPECT_EQ(container->constraints().size(), 4u);
}

TEST_F(LayoutBehaviourTests, TransformLeavesLayoutAloneAndShowsInTheFrame) {
    auto window = Window::create({200, 200});
    auto v = View::create();
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    window->addSubview(v);
    LayoutConstraint::activate({v->widthAnchor().constraintEqualToConstant(100),
                                v->heightAnchor().constraintEqualToConstant(4),
                                v->centerXAnchor().constraintEqualTo(window->centerXAnchor()),
                                v->topAnchor().constraintEqualTo(window->topAnchor(), 12)});
    // A quarter turn anticlockwise, then moved along the rotated axis.
    v->setTransform(Transform::identity().rotated(-M_PI / 2).translated(-50, 0));
    window->layoutIfNeeded();
    EXPECT_EQ(v->bounds().size, (Size{100, 4}));
    // Bounds and centre are those of the untransformed layout: the top at 12 plus half the height
    // of 4 gives y = 14.
    EXPECT_EQ(v->center(), (Point{100, 14}));
    Rect f = v->frame();
    // The frame is the box around the transformed view. The move by -50 along the rotated axis
    // points down in the window, so the middle goes from (100, 14) to (100, 64). The turned 4 x
    // 100 box then starts at x = 98 and y = 14.
    EXPECT_NEAR(f.minX(), 98, 1e-9);
    EXPECT_NEAR(f.minY(), 14, 1e-9);
    EXPECT_NEAR(f.width(), 4, 1e-9);
    EXPECT_NEAR(f.height(), 100, 1e-9);
    // The slider's minimum end (its left) now lies at the bottom.
    Point minimumEnd = v->convertTo({0, 2}, window.get());
    // The point (0, 2) lies 50 left of the view's centre. With the move it is at -100 along the
    // turned axis, which is 100 below the untransformed centre: 14 + 100 = 114.
    EXPECT_NEAR(minimumEnd.x, 100, 1e-9);
    EXPECT_NEAR(minimumEnd.y, 114, 1e-9);
}

}  // namespace
}  // namespace zuvo::ui
