/*
 * Declares the row of time labels, which is fully built by its constructor and then updated
 * through `changeTime` and `changeDuration`, both in seconds.
 */
#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoPlayerSkinTimeModel.h"
#include "Platform/UI/Controls/Label.h"

#include <memory>
#include <vector>

namespace zuvo {

/// The time labels of the skin, left to right: the current time, " / " and the duration.
class ZuvoTimelineLabelsView : public ui::View {
public:
    static inline const std::vector<Constraint> height = {Constraint::iPhoneX(14), Constraint::iPadSM(18.75),
                                                          Constraint::iPadL(23.44)};
    static inline const std::vector<Constraint> fontSize = {Constraint::iPhoneX(12), Constraint::iPadSM(16),
                                                            Constraint::iPadL(20)};
    // Placeholder for both times, replaced before the constructor returns.
    static constexpr const char* basicTime = "00:00:00";
    static constexpr const char* divider = " / ";
    static constexpr const char* fontFamily = "Roboto";

    explicit ZuvoTimelineLabelsView(const ZuvoPlayerSkinTimeModel& viewModel);

    void changeTime(double seconds);
    void changeDuration(double seconds);

    std::shared_ptr<ui::Label> currentTimeLabel;
    std::shared_ptr<ui::Label> durationLabel;
    // Taken from the model at construction and used by `changeTime` as the base for the clock's
    // shape.
    double duration;

private:
    // Makes a styled label but does not add it to the view; the constructor does that, in display
    // order.
    std::shared_ptr<ui::Label> createTimeLabel(const std::string& text) const;
    ui::AttributedString styled(const std::string& text) const;
};

}  // namespace zuvo
