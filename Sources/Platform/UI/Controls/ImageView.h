#pragma once

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/View.h"

namespace zuvo::ui {

enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center };

/// Shows an image in its bounds by its content mode (stretched by default). Its intrinsic
/// size is the image's. Image views take no touches by default.
class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(ImagePtr image = nullptr);
    explicit ImageView(ImagePtr image = nullptr);

    ImagePtr image() const { return image_; }
    void setImage(ImagePtr image);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    /// Where the image is drawn, in bounds space.
    Rect imageRect() const;

    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    ImagePtr image_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
};

}  // namespace zuvo::ui
