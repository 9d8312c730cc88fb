#pragma once

#include "Platform/UI/View.h"

#include <optional>

namespace zuvo {

/// Draws a linear gradient between two colours at two locations, from `startPoint` (default
/// the top left corner) to `endPoint` (default the bottom left corner), clear beyond its ends.
class ZuvoLinearGradientView : public ui::View {
public:
    ZuvoLinearGradientView(double startLocation, double endLocation, std::optional<ui::Point> startPoint,
                           std::optional<ui::Point> endPoint, ui::Color startColor, ui::Color endColor);

    void draw(ui::GraphicsContext& context, const ui::Rect& rect) override;

    ui::Color startColor;
    ui::Color endColor;
    double startLocation;
    double endLocation;
    std::optional<ui::Point> startPoint;
    std::optional<ui::Point> endPoint;
};

}  // namespace zuvo
