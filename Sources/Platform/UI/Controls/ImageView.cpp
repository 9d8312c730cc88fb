/*
 * Shows one image, placing it in the bounds according to the content mode. `imageRect` does all
 * the geometry and drawing just uses its result, so callers asking for the rectangle get the one
 * actually painted. A new image changes both the intrinsic size and the picture, while a new mode
 * needs only a redraw.
 */
#include "Platform/UI/Controls/ImageView.h"

#include "Platform/UI/Drawing/GraphicsContext.h"

#include <algorithm>

namespace zuvo::ui {

std::shared_ptr<ImageView> ImageView::create(ImagePtr image) { return std::make_shared<ImageView>(std::move(image)); }

// The base class is initialised before `image_`, so the size is read before the pointer is moved
// from.
ImageView::ImageView(ImagePtr image) : View(image ? Rect{{0, 0}, image->size()} : Rect{}), image_(std::move(image)) {
    setUserInteractionEnabled(false);
    setContentHuggingPriority(251, LayoutAxis::horizontal);
    setContentHuggingPriority(251, LayoutAxis::vertical);
}

void ImageView::setImage(ImagePtr image) {
    // Compares pointers, not pixels: setting the same image again triggers neither layout nor
    // redraw.
    if (image == image_) return;
    image_ = std::move(image);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
}

Size ImageView::intrinsicContentSize() const {
    if (!image_) return {noIntrinsicMetric, noIntrinsicMetric};
    return image_->size();
}

Rect ImageView::imageRect() const {
    Rect b = bounds();
    // Leaving early on an empty image also keeps zero sizes out of the divisions below.
    if (!image_ || image_->isEmpty()) return {};
    Size s = image_->size();
    switch (contentMode_) {
    case ContentMode::scaleToFill: return b;
    case ContentMode::center: return {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::scaleAspectFit:
    case ContentMode::scaleAspectFill: {
        double fx = b.width() / s.width, fy = b.height() / s.height;
        // A 100 x 50 image in 100 x 100 bounds has ratios 1 and 2. Fit takes 1 and leaves bands of
        // 25 above and below; fill takes 2, giving 200 x 100 that overhangs by 50 on the left and
        // right.
        double f = contentMode_ == ContentMode::scaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
        return {b.midX() - s.width * f / 2, b.midY() - s.height * f / 2, s.width * f, s.height * f};
    }
    }
    // Reached only by a mode outside the listed enumerators, since each case returns.
    return b;
}

void ImageView::draw(GraphicsContext& context, const Rect&) {
    if (!image_) return;
    image_->draw(context, imageRect());
}

}  // namespace zuvo::ui
