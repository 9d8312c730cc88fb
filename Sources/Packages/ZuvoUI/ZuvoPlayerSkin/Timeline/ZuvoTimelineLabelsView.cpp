/*
 * Shows the current time, a divider and the duration as three labels chained from left to right.
 * The texts pass through the clock formatter and then `styled`, which gives them one common font
 * and colour. The constructor fills the labels with placeholders first and puts in the model's
 * values at the end.
 */
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/ZuvoTimelineLabelsView.h"

#include "Packages/ZuvoUI/Common/GeometryDeterminator.h"
#include "Packages/ZuvoUI/Extensions/CreateAttributedString.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Timeline/TimeFormatting.h"

namespace zuvo {

using ui::LayoutConstraint;

ZuvoTimelineLabelsView::ZuvoTimelineLabelsView(const ZuvoPlayerSkinTimeModel& viewModel)
    : View(ui::Rect{}), duration(viewModel.duration) {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    currentTimeLabel = createTimeLabel(basicTime);
    auto dividerLabel = createTimeLabel(divider);
    durationLabel = createTimeLabel(basicTime);
    std::vector<ui::LayoutConstraintPtr> constraints = {heightAnchor().constraintEqualToConstant(forCurrentDevice(height))};
    ui::View* previous = nullptr;
    // The first label hangs on the view's left edge and each later one on the right edge of the
    // label before it, so a text that grows pushes the rest along.
    for (const auto& label : {currentTimeLabel, dividerLabel, durationLabel}) {
        addSubview(label);
        constraints.push_back(label->leftAnchor().constraintEqualTo(previous ? previous->rightAnchor() : leftAnchor()));
        constraints.push_back(label->centerYAnchor().constraintEqualTo(centerYAnchor()));
        previous = label.get();
    }
    LayoutConstraint::activate(constraints);
    changeDuration(duration);
    changeTime(viewModel.position);
}

std::shared_ptr<ui::Label> ZuvoTimelineLabelsView::createTimeLabel(const std::string& text) const {
    auto label = ui::Label::create();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setAttributedText(styled(text));
    return label;
}

ui::AttributedString ZuvoTimelineLabelsView::styled(const std::string& text) const {
    return createAttributedString(text, fontFamily, forCurrentDevice(fontSize), ui::TextAlignment::left,
                                  ui::Color::white(1));
}

// The `duration` field sets the shape, so the text does not change form during playback: 187
// seconds reads "0:03:07" for a duration of 7200 and "3:07" for 600.
void ZuvoTimelineLabelsView::changeTime(double seconds) {
    currentTimeLabel->setAttributedText(styled(secondsToHoursMinutesSeconds(seconds, duration)));
}

// The value serves as its own base, so 45 reads "0:45" and 3787 reads "1:03:07".
void ZuvoTimelineLabelsView::changeDuration(double seconds) {
    durationLabel->setAttributedText(styled(secondsToHoursMinutesSeconds(seconds, seconds)));
}

}  // namespace zuvo
