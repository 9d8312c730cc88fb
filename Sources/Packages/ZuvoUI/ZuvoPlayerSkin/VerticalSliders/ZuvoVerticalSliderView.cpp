/*
 * Builds a touch area with a hidden panel inside, and turns vertical pans over the area into a
 * level. A pan shows the panel, remembers the level it started from, then moves the slider and its
 * icon together by the distance covered. The delegate hears of the pan last, so it can read the
 * new level from the slider.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/VerticalSliders/ZuvoVerticalSliderView.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/Extensions/KitImage.h"

namespace zuvo {

using ui::LayoutConstraint;

ZuvoVerticalSliderView::ZuvoVerticalSliderView(ZuvoVerticalSliderType type, float value)
    : View(ui::Rect{}), type(type), panStartedValue(value), slider(std::make_shared<ZuvoVerticalSlider>(type)) {
    sliderView = ui::View::create();
    sliderView->setTranslatesAutoresizingMaskIntoConstraints(false);
    sliderView->layer().setCornerRadius(forCurrentDevice(cornerRadius));
    sliderView->setBackgroundColor(semiBlack);
    // Transparent until a pan begins; `fadePanel` brings it up and takes it away.
    sliderView->setAlpha(0);
    addSubview(sliderView);

    slider->addAction(ui::ControlEvents::allEvents, [this](ui::Control&) { sliderValueChanged(); });
    slider->setValue(value);
    sliderView->addSubview(slider);

    currentImageView = ui::ImageView::create();
    currentImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    changeImage(currentImageView.get(), type, value);
    sliderView->addSubview(currentImageView);

    // Brightness hangs on the left edge and volume on the right, where the inset is negative to
    // point inwards.
    auto panelSide = type == ZuvoVerticalSliderType::brightness
                         ? sliderView->leftAnchor().constraintEqualTo(leftAnchor(), forCurrentDevice(sliderSideSpace))
                         : sliderView->rightAnchor().constraintEqualTo(rightAnchor(), -forCurrentDevice(sliderSideSpace));
    LayoutConstraint::activate({
        sliderView->widthAnchor().constraintEqualToConstant(forCurrentDevice(sliderWidth)),
        sliderView->heightAnchor().constraintEqualToConstant(forCurrentDevice(sliderHeight)),
        panelSide,
        sliderView->centerYAnchor().constraintEqualTo(centerYAnchor(), forCurrentDevice(sliderViewYInset)),
        currentImageView->centerXAnchor().constraintEqualTo(sliderView->centerXAnchor()),
        currentImageView->bottomAnchor().constraintEqualTo(sliderView->bottomAnchor(), -forCurrentDevice(imageViewBottom)),
        slider->topAnchor().constraintEqualTo(sliderView->topAnchor(), forCurrentDevice(sliderTop)),
        slider->centerXAnchor().constraintEqualTo(sliderView->centerXAnchor()),
    });
    addGestureRecognizer(ui::PanGestureRecognizer::create(
        [this](ui::GestureRecognizer& r) { panGestureTriggered(static_cast<ui::PanGestureRecognizer&>(r)); }));
}

// Volume keeps the mute image for 0 and below, then changes at 0.33 and 0.66; brightness has no
// off image and changes at each quarter. A bound belongs to the lower image: volume 0.33 gives
// sound-1 and 0.34 gives sound-2. Values outside 0 to 1, which a long pan can produce, land on the
// first or last image.
ZuvoImageData ZuvoVerticalSliderView::imageData(ZuvoVerticalSliderType type, float x) {
    if (type == ZuvoVerticalSliderType::volume) {
        ui::Length w = forCurrentDevice(soundImageWidth);
        const ZuvoImageData images[] = {{"mute", w}, {"sound-1", w}, {"sound-2", w}, {"sound-3", w}};
        return images[x <= 0 ? 0 : x <= 0.33f ? 1 : x <= 0.66f ? 2 : 3];
    }
    ui::Length w = forCurrentDevice(brightnessImageWidth);
    const ZuvoImageData images[] = {{"brightness-1", w}, {"brightness-2", w}, {"brightness-3", w}, {"brightness-4", w}};
    return images[x <= 0.25f ? 0 : x <= 0.5f ? 1 : x <= 0.75f ? 2 : 3];
}

void ZuvoVerticalSliderView::changeImage(ui::ImageView* imageView, ZuvoVerticalSliderType type, float value) {
    if (!imageView) return;
    ZuvoImageData data = imageData(type, value);
    imageView->setImage(kitImage(data.name, data.width));
}

void ZuvoVerticalSliderView::sliderValueChanged() { changeImage(currentImageView.get(), type, slider->value()); }

void ZuvoVerticalSliderView::fadePanel(double alpha) {
    auto panel = sliderView;
    View::animate(0.1, 0, ui::AnimationCurve::easeIn, [&] { panel->setAlpha(alpha); });
}

void ZuvoVerticalSliderView::panGestureTriggered(ui::PanGestureRecognizer& pan) {
    using State = ui::GestureRecognizer::State;
    ui::Point translation = pan.translationIn(this);
    switch (pan.state()) {
    case State::began:
        fadePanel(1);
        panStartedValue = slider->value();
        xPanInitialValue = translation.x;
        break;
    case State::changed:
        // More than 20 points sideways of the start, the event is dropped before the delegate
        // hears of it. Coming back within 20 resumes at the finger's height, since the level is
        // taken from the whole distance, not step by step.
        if (xPanInitialValue < translation.x - 20 || xPanInitialValue > translation.x + 20) return;
        if (currentImageView) {
            // Upward movement is negative, and half the view's height covers the full range: from
            // 0.5 in a view 400 high, a pan 100 up gives 0.5 + 100 / 400 * 2 = 1.
            float next = float(panStartedValue.value_or(0) - translation.y / frame().height() * 2);
            changeImage(currentImageView.get(), type, next);
            slider->setValue(next);
        }
        break;
    case State::ended: fadePanel(0); break;
    default: break;
    }
    if (auto d = delegate.lock()) d->panChanged(pan.state(), *this);
}

}  // namespace zuvo
