/*
 * Stacks the timeline slider over the buffer slider and passes the timeline's states on to its own
 * delegate, adding itself as the sender.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoTimelineSliderView.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"

namespace zuvo {

// Use this rather than the bare constructor: `setupSliders` calls `shared_from_this`, which needs
// a shared_ptr to own the view already. The position is set last, once the slider and its range
// exist.
std::shared_ptr<ZuvoTimelineSliderView> ZuvoTimelineSliderView::create(const ZuvoPlayerSkinTimeModel& viewModel) {
    auto view = std::make_shared<ZuvoTimelineSliderView>();
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->setupSliders(viewModel.duration);
    view->mainSlider->setValue(float(viewModel.position));
    return view;
}

void ZuvoTimelineSliderView::setupSliders(double duration) {
    bufferSlinder = std::make_shared<ZuvoBufferSlider>();
    bufferSlinder->setupBufferSlider(bufferSlinder->value(), float(duration));
    // Added before the timeline slider so that it is drawn beneath it.
    addSubview(bufferSlinder);

    mainSlider = std::make_shared<ZuvoTimelineSlider>(float(duration));
    mainSlider->setup();
    mainSlider->delegate = std::static_pointer_cast<ZuvoTimelineSliderView>(shared_from_this());
    addSubview(mainSlider);

    // The gap is taken off the total width and the slider is centred, so half of it falls on each
    // side. The timeline slider copies the buffer's width, which keeps both tracks aligned.
    ui::LayoutConstraint::activate({
        bufferSlinder->widthAnchor().constraintEqualTo(widthAnchor(), 1, -forCurrentDevice(timelineSliderSideGap)),
        bufferSlinder->centerXAnchor().constraintEqualTo(centerXAnchor()),
        bufferSlinder->centerYAnchor().constraintEqualTo(centerYAnchor()),
        mainSlider->centerXAnchor().constraintEqualTo(centerXAnchor()),
        mainSlider->centerYAnchor().constraintEqualTo(centerYAnchor()),
        mainSlider->widthAnchor().constraintEqualTo(bufferSlinder->widthAnchor()),
    });
}

void ZuvoTimelineSliderView::sliderDidChangeState(ZuvoTimelineSlider&, const ZuvoSliderState& state) {
    if (auto d = delegate.lock()) d->timelineSliderDidChangeState(*this, state);
}

}  // namespace zuvo
