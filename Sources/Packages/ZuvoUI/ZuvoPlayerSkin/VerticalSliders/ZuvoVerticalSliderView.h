/*
 * Declares a pan area with a pop-up level panel, and the interface through which it reports the
 * pan. The owner gives the type and the starting level, sets `delegate` and places the view with
 * constraints; the panel's size and place inside it come from the lists per device class. The
 * level lives in the slider, so the delegate reads it from there.
 */
#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/VerticalSliders/ZuvoImageData.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/VerticalSliders/ZuvoVerticalSlider.h"
#include "Platform/UI/Controls/ImageView.h"
#include "Platform/UI/Gestures/GestureRecognizer.h"

#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class ZuvoVerticalSliderView;

class ZuvoVerticalSliderViewDelegate {
public:
    virtual ~ZuvoVerticalSliderViewDelegate() = default;
    // Called after the slider has taken the new level. Changed events more than 20 points sideways
    // of the start are not reported.
    virtual void panChanged(ui::GestureRecognizer::State state, ZuvoVerticalSliderView& slider) = 0;
};

/// The area over which a vertical pan sets a level (screen brightness on the left, volume on
/// the right). A rounded panel with the slider and a level icon shows while the pan lasts.
class ZuvoVerticalSliderView : public ui::View {
public:
    static inline const std::vector<Constraint> cornerRadius = {Constraint::iPhoneX(4), Constraint::iPadSM(4)};
    static inline const std::vector<Constraint> sliderWidth = {Constraint::iPhoneX(32), Constraint::iPadSM(40),
                                                               Constraint::iPadL(48)};
    static inline const std::vector<Constraint> sliderHeight = {Constraint::iPhoneX(144), Constraint::iPadSM(180),
                                                                Constraint::iPadL(200)};
    static inline const std::vector<Constraint> sliderTop = {Constraint::iPhoneX(12), Constraint::iPadSM(12)};
    // Offset from the view's vertical centre; positive values lower the panel.
    static inline const std::vector<Constraint> sliderViewYInset = {
        Constraint::iPhoneSE(16), Constraint::iPhoneX(8.5), Constraint::iPadSM(11.5), Constraint::iPadL(15.5)};
    static inline const std::vector<Constraint> sliderSideSpace = {Constraint::iPhoneX(16), Constraint::iPadSM(16)};
    static inline const std::vector<Constraint> imageViewBottom = {Constraint::iPhoneX(5), Constraint::iPadSM(5)};
    static inline const std::vector<Constraint> soundImageWidth = {Constraint::iPhoneX(18), Constraint::iPadSM(24),
                                                                   Constraint::iPadL(30)};
    static inline const std::vector<Constraint> brightnessImageWidth = {
        Constraint::iPhoneX(24), Constraint::iPadSM(32), Constraint::iPadL(38)};
    static inline const ui::Color semiBlack = ui::Color::black().withAlpha(0.5);

    ZuvoVerticalSliderView(ZuvoVerticalSliderType type, float value);

    /// The image of the level `value` for the type, as `changeImage` shows it.
    static ZuvoImageData imageData(ZuvoVerticalSliderType type, float value);
    // Does nothing when `imageView` is null.
    static void changeImage(ui::ImageView* imageView, ZuvoVerticalSliderType type, float value);

    // Weak, so the view does not keep its listener alive.
    std::weak_ptr<ZuvoVerticalSliderViewDelegate> delegate;
    ZuvoVerticalSliderType type;
    // Level at the start of the current pan, the base for its changes; the constructor's value
    // stands here until the first pan.
    std::optional<float> panStartedValue;
    // Horizontal translation when the pan began, the middle of the band outside which movement is
    // ignored.
    ui::Length xPanInitialValue = 0;
    std::shared_ptr<ui::ImageView> currentImageView;
    // Holds the current level; a pan takes its base from here, so values set from outside between
    // pans count.
    std::shared_ptr<ZuvoVerticalSlider> slider;
    std::shared_ptr<ui::View> sliderView;

private:
    void sliderValueChanged();
    void panGestureTriggered(ui::PanGestureRecognizer& pan);
    void fadePanel(double alpha);
};

}  // namespace zuvo
