/*
 * Builds a static video player screen from the UI toolkit, plus synthetic RGBA frames to go with
 * it. makeSkinScene lays out a window over a video layer with shading, playback controls, a
 * timeline, side sliders and a subtitle, using constraints throughout except for the video layer's
 * frame. Most views go through place, which adds them to a parent and records them in the scene;
 * stack view items are recorded by hand. Images are loaded by name from the given directory and
 * recorded too. makeVideoFrame is independent of the scene and computes its pixels from its
 * arguments alone.
 */
#include "SampleScene.h"

#include "Platform/UI/Controls/ActivityIndicatorView.h"
#include "Platform/UI/Controls/Button.h"
#include "Platform/UI/Controls/ImageView.h"
#include "Platform/UI/Controls/Label.h"
#include "Platform/UI/Controls/Slider.h"
#include "Platform/UI/Controls/StackView.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/GraphicsImageRenderer.h"

#include <cmath>

namespace zuvo::ui::sample {
namespace {

// Vertical two-colour fade: the gradient line runs from y 0 to the rect's height at x 0, so colour
// changes only from top to bottom.
struct Gradient : View {
    Color from, to;
    Gradient(Color a, Color b) : from(a), to(b) {}
    void draw(GraphicsContext& c, const Rect& r) override {
        c.drawLinearGradient({{from, to}, {0, 1}}, {0, 0}, {0, r.height()});
    }
};

// Text falls back in steps, so a missing font file changes the look but never leaves the string
// without a font. Roboto gives way to the system font, and a missing Medium or Bold face gives way
// to whichever regular font was found. Any weight other than regular or medium selects Bold.
AttributedString styled(const std::string& text, double size, Color color, TextAlignment alignment,
                        Font::Weight weight = Font::regular) {
    Font font = Font::named("Roboto", size).value_or(Font::systemFont(size));
    if (weight != Font::regular) font = Font::named(weight == Font::medium ? "Roboto-Medium" : "Roboto-Bold", size).value_or(font);
    ParagraphStyle paragraph;
    paragraph.alignment = alignment;
    return AttributedString(text, {font, color, std::nullopt, paragraph});
}

// Turns off autoresizing translation so that only the constraints activated afterwards position
// the view. The view joins its parent before the caller relates it to other views. The same
// pointer is stored in the scene and returned, so callers can go on configuring it.
template <class V>
std::shared_ptr<V> place(SkinScene& s, View& parent, std::shared_ptr<V> view) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent.addSubview(view);
    s.views.push_back(view);
    return view;
}

// Fixes both dimensions. Labels are not passed through here, so their text settles whichever
// dimension is left open.
void size(View& v, Length w, Length h) {
    LayoutConstraint::activate({v.widthAnchor().constraintEqualToConstant(w), v.heightAnchor().constraintEqualToConstant(h)});
}

}  // namespace

// Built once on first use and kept until the program ends, so the returned reference stays valid.
// The order here is the order of the icon sheet, and each entry must match an image name in the
// artwork directory.
const std::vector<std::string>& iconNames() {
    static const std::vector<std::string> names = {
        "play", "pause", "restart", "seek-back", "seek-forward", "seek-back-disable", "seek-forward-disable",
        "settings", "pip", "fullscreen", "exit-fullscreen", "white-circle", "live", "mute", "sound-1", "sound-2",
        "sound-3", "brightness-1", "brightness-2", "brightness-3", "brightness-4"};
    return names;
}

// Layout is given in points. With iconSheet set, the artwork row and its title are added on top of
// the same player screen rather than replacing it.
SkinScene makeSkinScene(Size points, const std::string& dir, bool iconSheet) {
    SkinScene s;
    s.window = Window::create(points);
    s.window->setBackgroundColor(Color::black());
    // Zero insets make the safe area match the window, so offsets from the safe guide and from the
    // root edges agree.
    s.window->setSafeAreaInsets({0, 0, 0, 0});
    View& root = *s.window;
    // Every call appends to the scene's images, even for a repeated name or a result that tests
    // false. The plain scene records 10 images, and the icon sheet adds 21 more, for 31.
    auto image = [&dir, &s](const std::string& name) { return s.images.emplace_back(Image::named(name, dir)); };

    s.video = VideoLayer::create();
    // The layer takes a frame copied from the window's bounds here, not constraints, so it would
    // not follow a later change of window size.
    s.video->setFrame(root.bounds());
    root.layer().addSublayer(s.video);

    // Blackout: darker towards the top and bottom edges.
    auto top = place(s, root, std::make_shared<Gradient>(Color::black().withAlpha(0.72), Color::clear()));
    // Mirrors the top gradient. Both are fully transparent where they meet at the vertical centre,
    // so no seam shows there.
    auto bottom = place(s, root, std::make_shared<Gradient>(Color::clear(), Color::black().withAlpha(0.72)));
    LayoutConstraint::activate({top->topAnchor().constraintEqualTo(root.topAnchor()),
                                top->bottomAnchor().constraintEqualTo(root.centerYAnchor()),
                                top->leftAnchor().constraintEqualTo(root.leftAnchor()),
                                top->rightAnchor().constraintEqualTo(root.rightAnchor()),
                                bottom->topAnchor().constraintEqualTo(root.centerYAnchor()),
                                bottom->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
                                bottom->leftAnchor().constraintEqualTo(root.leftAnchor()),
                                bottom->rightAnchor().constraintEqualTo(root.rightAnchor())});

    // Centre controls: play between the seek buttons with their captions.
    auto controls = place(s, root, View::create());
    // Room for three 48 point buttons: the seek buttons take 0 to 48 and 176 to 224, and play sits
    // centred at 88 to 136, leaving 40 points on either side of it.
    size(*controls, 224, 48);
    LayoutConstraint::activate({controls->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
                                controls->centerYAnchor().constraintEqualTo(root.centerYAnchor(), -1.5)});
    auto play = place(s, *controls, Button::create());
    play->setImage(image("pause"));
    size(*play, 48, 48);
    LayoutConstraint::activate({play->centerXAnchor().constraintEqualTo(controls->centerXAnchor()),
                                play->centerYAnchor().constraintEqualTo(controls->centerYAnchor())});
    // False is the left button, drawn in its disabled state with dimmer text; true is the right
    // button in its enabled state.
    for (bool forward : {false, true}) {
        auto seek = place(s, *controls, Button::create());
        size(*seek, 48, 48);
        auto icon = place(s, *seek, ImageView::create(image(forward ? "seek-forward" : "seek-back-disable")));
        // The icon's height fixes where the caption goes. Centred in 48 points, the icon ends at
        // 24 + 5.86 = 29.86, and the 6.14 gap puts the caption's top at 36.
        size(*icon, 19.81, 11.72);
        auto caption = place(s, *seek, Label::create());
        caption->setAttributedText(styled("15 sec", 10, Color::white(1, forward ? 0.7 : 0.4), TextAlignment::center));
        LayoutConstraint::activate(
            {(forward ? seek->rightAnchor().constraintEqualTo(controls->rightAnchor())
                      : seek->leftAnchor().constraintEqualTo(controls->leftAnchor())),
             seek->centerYAnchor().constraintEqualTo(controls->centerYAnchor()),
             icon->centerXAnchor().constraintEqualTo(seek->centerXAnchor()),
             icon->centerYAnchor().constraintEqualTo(seek->centerYAnchor()),
             caption->topAnchor().constraintEqualTo(icon->bottomAnchor(), 6.14),
             caption->centerXAnchor().constraintEqualTo(seek->centerXAnchor())});
    }

    // Time labels and the timeline above them.
    auto& safe = root.safeAreaLayoutGuide();
    auto times = place(s, root, Label::create());
    // The text is fixed, so it has to agree with the sliders below: 0:07:42 is 462 seconds and
    // 1:02:05 is 3725.
    times->setAttributedText(styled("0:07:42 / 1:02:05", 12, Color::white(1), TextAlignment::left));
    LayoutConstraint::activate({times->leftAnchor().constraintEqualTo(safe.leftAnchor(), 16),
                                times->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -21),
                                times->heightAnchor().constraintEqualToConstant(14)});
    auto timeline = place(s, root, View::create());
    LayoutConstraint::activate({timeline->widthAnchor().constraintEqualTo(safe.widthAnchor()),
                                timeline->heightAnchor().constraintEqualToConstant(20),
                                timeline->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
                                timeline->bottomAnchor().constraintEqualTo(times->topAnchor(), -13)});
    // The timeline is two overlaid sliders. This lower one has no visible thumb and shows the
    // buffered part, 1900 of 3725 seconds, over a fainter remainder. The maximum is set first so
    // that the value is given against its final range.
    auto buffer = place(s, *timeline, Slider::create());
    buffer->setThumbImage(Image::empty());
    buffer->setMaximumValue(3725);
    buffer->setValue(1900);
    buffer->setMinimumTrackTintColor(Color::white(1, 0.5));
    buffer->setMaximumTrackTintColor(Color::white(1, 0.25));
    auto thumbed = place(s, *timeline, Slider::create());
    thumbed->setMaximumValue(3725);
    thumbed->setValue(462);
    thumbed->setMinimumTrackTintColor(Color::white(1));
    // A clear remainder lets the buffer slider show through to the right of the playback position.
    thumbed->setMaximumTrackTintColor(Color::clear());
    // Identical constraints keep the two tracks exactly on top of each other. The width loses 32
    // points, 16 on each side, which lines the left end up with the time label.
    for (auto& slider : {buffer, thumbed}) {
        LayoutConstraint::activate({slider->widthAnchor().constraintEqualTo(timeline->widthAnchor(), 1, -32),
                                    slider->centerXAnchor().constraintEqualTo(timeline->centerXAnchor()),
                                    slider->centerYAnchor().constraintEqualTo(timeline->centerYAnchor()),
                                    slider->heightAnchor().constraintEqualToConstant(3)});
    }
    // The skin draws the thumb artwork at 9 points.
    if (auto circle = image("white-circle")) {
        thumbed->setThumbImage(GraphicsImageRenderer({9, 9}).image([&](GraphicsContext& c) { circle->draw(c, {0, 0, 9, 9}); }));
    }

    // Button row at the bottom right.
    auto row = place(s, root, StackView::create());
    row->setAlignment(StackView::Alignment::bottom);
    row->setDistribution(StackView::Distribution::equalSpacing);
    // Stack items are added with addArrangedSubview instead of place, so each one has to be
    // recorded in the scene's views explicitly.
    for (const char* name : {"settings", "pip", "fullscreen"}) {
        auto b = Button::create();
        b->setImage(image(name));
        row->addArrangedSubview(b);
        s.views.push_back(b);
        size(*b, 40, 40);
    }
    LayoutConstraint::activate({row->rightAnchor().constraintEqualTo(safe.rightAnchor(), -8),
                                row->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -8)});

    // A vertical slider panel on each side.
    for (bool volume : {false, true}) {
        auto panel = place(s, root, View::create());
        panel->setBackgroundColor(Color::black().withAlpha(0.5));
        panel->layer().setCornerRadius(4);
        size(*panel, 32, 144);
        auto slider = place(s, *panel, Slider::create());
        slider->setThumbImage(Image::empty());
        slider->setMinimumTrackTintColor(Color::white(1));
        slider->setMaximumTrackTintColor(Color::white(1, 0.25));
        slider->setValue(volume ? 0.8f : 0.45f);
        // Layout places the slider as a flat 100 by 4 bar, and the transform then stands it
        // upright with its minimum at the bottom. The shift of -50 runs along the rotated axis, so
        // it moves the bar 50 points down. Its centre goes from 12 + 2 = 14 to 64, and the bar
        // covers 14 to 114 of the 144 point panel, above the icon, which starts at 115 or 121.
        slider->setTransform(Transform::identity().rotated(-M_PI / 2).translated(-50, 0));
        size(*slider, 100, 4);
        auto icon = place(s, *panel, ImageView::create(image(volume ? "sound-3" : "brightness-2")));
        size(*icon, volume ? 18 : 24, volume ? 18 : 24);
        LayoutConstraint::activate(
            {(volume ? panel->rightAnchor().constraintEqualTo(root.rightAnchor(), -16)
                     : panel->leftAnchor().constraintEqualTo(root.leftAnchor(), 16)),
             panel->centerYAnchor().constraintEqualTo(root.centerYAnchor(), 8.5),
             slider->topAnchor().constraintEqualTo(panel->topAnchor(), 12),
             slider->centerXAnchor().constraintEqualTo(panel->centerXAnchor()),
             icon->centerXAnchor().constraintEqualTo(panel->centerXAnchor()),
             icon->bottomAnchor().constraintEqualTo(panel->bottomAnchor(), -5)});
    }

    // Live badge, a subtitle and the spinner.
    auto live = place(s, root, ImageView::create(image("live")));
    size(*live, 40, 24);
    LayoutConstraint::activate({live->leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 16),
                                live->topAnchor().constraintEqualTo(safe.topAnchor(), 16)});
    auto subtitle = place(s, root, Label::create());
    // Zero lifts the line limit. Width is fixed and the bottom is anchored above the timeline, so
    // extra lines grow the label upwards.
    subtitle->setNumberOfLines(0);
    subtitle->setBackgroundColor(Color::black().withAlpha(0.5));
    subtitle->setAttributedText(styled("Crisp Roboto subtitles over the picture,\nwrapped on two lines", 12,
                                       Color::white(1), TextAlignment::center));
    LayoutConstraint::activate({subtitle->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
                                subtitle->widthAnchor().constraintEqualToConstant(290),
                                subtitle->bottomAnchor().constraintEqualTo(timeline->topAnchor(), -5)});
    auto spinner = place(s, root, ActivityIndicatorView::create(ActivityIndicatorView::Style::large));
    spinner->setColor(Color::white(1));
    spinner->startAnimating();
    LayoutConstraint::activate({spinner->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
                                spinner->centerYAnchor().constraintEqualTo(root.centerYAnchor(), -60)});

    if (iconSheet) {
        auto sheet = place(s, root, StackView::create());
        sheet->setSpacing(7);
        sheet->setAlignment(StackView::Alignment::center);
        // Twenty icons of 20 points, "live" at 34 and 20 gaps of 7 make the row 574 points wide,
        // so a narrower window would cut it off at both ends.
        for (const auto& name : iconNames()) {
            auto icon = ImageView::create(image(name));
            icon->setContentMode(ContentMode::scaleAspectFit);
            sheet->addArrangedSubview(icon);
            s.views.push_back(icon);
            LayoutConstraint::activate({icon->heightAnchor().constraintEqualToConstant(20),
                                        icon->widthAnchor().constraintEqualToConstant(name == "live" ? 34 : 20)});
        }
        auto title = place(s, root, Label::create());
        title->setAttributedText(styled("Zuvo kit artwork: Roboto Regular, Medium and Bold", 16, Color::white(1),
                                        TextAlignment::center, Font::medium));
        LayoutConstraint::activate({sheet->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
                                    sheet->topAnchor().constraintEqualTo(root.topAnchor(), 64),
                                    title->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
                                    title->topAnchor().constraintEqualTo(root.topAnchor(), 20)});
    }
    return s;
}

// Returns tightly packed rows of four bytes per pixel, without padding. The same arguments always
// give the same frame. A zero width or height gives an empty vector, and the division by width is
// then never reached.
std::vector<std::uint8_t> makeVideoFrame(int width, int height, int phase) {
    static const std::uint8_t bars[7][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                            {235, 16, 235},  {235, 16, 16},  {16, 16, 235}};
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            // As x stays below width, the index stays within 0 to 6. At width 640, x 91 gives 637
            // / 640 = 0, x 92 gives 1 and x 639 gives 6.
            const std::uint8_t* bar = bars[x * 7 / width];
            // Diagonal stripes 40 pixels wide, repeating every 240, at half brightness. Each phase
            // step moves them 8 pixels to the left: on row 0 the stripe at x 240 to 279 moves to
            // 232 to 271. The pattern repeats after 30 steps.
            bool band = ((x + y + phase * 8) / 40) % 6 == 0;
            p[0] = band ? bar[0] / 2 : bar[0];
            p[1] = band ? bar[1] / 2 : bar[1];
            p[2] = band ? bar[2] / 2 : bar[2];
            p[3] = 255;
        }
    }
    return rgba;
}

}  // namespace zuvo::ui::sample
