/*
 * Stores the gradient's colours, locations and optional end points at construction and reads them
 * each time it draws.
 */
#include "Packages/Plugins/ZuvoBlackoutPlugin/ZuvoLinearGradientView.h"

#include "Platform/UI/Drawing/GraphicsContext.h"

namespace zuvo {

ZuvoLinearGradientView::ZuvoLinearGradientView(double startLocation, double endLocation,
                                               std::optional<ui::Point> startPoint, std::optional<ui::Point> endPoint,
                                               ui::Color startColor, ui::Color endColor)
    : startColor(startColor), endColor(endColor), startLocation(startLocation), endLocation(endLocation),
      startPoint(startPoint), endPoint(endPoint) {
    // A clear background lets the content beneath show through wherever the gradient is
    // transparent.
    setBackgroundColor(ui::Color::clear());
    setNeedsDisplay();
}

void ZuvoLinearGradientView::draw(ui::GraphicsContext& context, const ui::Rect& rect) {
    const ui::LinearGradient gradient{{startColor, endColor}, {startLocation, endLocation}};
    // The default end depends on the rectangle passed in: a height of 200 gives a vertical line
    // from (0, 0) to (0, 200).
    context.drawLinearGradient(gradient, startPoint.value_or(ui::Point{0, 0}), endPoint.value_or(ui::Point{0, rect.size.height}),
                               ui::gradientDrawsNone);
}

}  // namespace zuvo
