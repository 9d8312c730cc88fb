#pragma once

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"

#include <functional>

namespace zuvo::ui {

/// Offscreen drawing: runs drawing code on a fresh bitmap of `size` points at `scale`
/// pixels per point (transparent unless `opaque`) and returns the result as an image.
class GraphicsImageRenderer {
public:
    explicit GraphicsImageRenderer(Size size, double scale = 0, bool opaque = false);

    ImagePtr image(const std::function<void(GraphicsContext&)>& actions) const;

private:
    Size size_;
    double scale_;
    bool opaque_;
};

}  // namespace zuvo::ui
