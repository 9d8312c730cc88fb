#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoPlayerSkinTimeModel.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoBufferSlider.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoTimelineSlider.h"

#include <memory>
#include <vector>

namespace zuvo {

class ZuvoTimelineSliderView;

class ZuvoTimelineSliderViewDelegate {
public:
    virtual ~ZuvoTimelineSliderViewDelegate() = default;
    virtual void timelineSliderDidChangeState(ZuvoTimelineSliderView& view, const ZuvoSliderState& state) = 0;
};

/// The timeline: the buffered-range slider with the main slider over it, both centred and
/// `timelineSliderSideGap` narrower than the view. Passes the main slider's states up.
class ZuvoTimelineSliderView : public ui::View, public ZuvoTimelineSliderDelegate {
public:
    static inline const std::vector<Constraint> timelineSliderSideGap = {
        Constraint::iPhoneX(32), Constraint::iPadSM(32), Constraint::iPadL(48)};

    static std::shared_ptr<ZuvoTimelineSliderView> create(const ZuvoPlayerSkinTimeModel& viewModel);

    void sliderDidChangeState(ZuvoTimelineSlider& slider, const ZuvoSliderState& state) override;

    std::shared_ptr<ZuvoTimelineSlider> mainSlider;
    std::shared_ptr<ZuvoBufferSlider> bufferSlinder;
    std::weak_ptr<ZuvoTimelineSliderViewDelegate> delegate;

    ZuvoTimelineSliderView() : View(ui::Rect{}) {}

private:
    void setupSliders(double duration);
};

}  // namespace zuvo
