/*
 * Keeps images and titles per control state and, when measuring or drawing, picks the entry for
 * the current state or else the normal one. Measuring and drawing use the same lookup and one-line
 * text measurement, so the intrinsic size matches what is drawn: image, then title directly after
 * it, inside the content insets. Touches and state flags come from the base control, whose state
 * changes request the redraw that picks up new content.
 */
#include "Platform/UI/Controls/Button.h"

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Gestures/GestureRecognizer.h"
#include "Platform/UI/Text/TextLayout.h"

#include <algorithm>

namespace zuvo::ui {

std::shared_ptr<Button> Button::create() { return std::make_shared<Button>(); }

void Button::setImage(ImagePtr image, ControlState state) {
    // Erasing the entry, as the title setter also does, is what lets the lookup fall back to the
    // normal state.
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

ImagePtr Button::image(ControlState state) const {
    auto it = images_.find(state);
    return it == images_.end() ? nullptr : it->second;
}

ImagePtr Button::currentImage() const {
    // The fallback lives here and not in `image(state)`, which reports exactly what was set for
    // that state.
    if (auto own = image(state())) return own;
    return image(ControlState::normal);
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state) {
    if (title) titles_[state] = std::move(*title);
    else titles_.erase(state);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

std::optional<AttributedString> Button::attributedTitle(ControlState state) const {
    auto it = titles_.find(state);
    if (it == titles_.end()) return std::nullopt;
    return it->second;
}

void Button::setTitle(const std::string& title, ControlState state) {
    // An empty string removes the title, so that state shows the normal title instead of a blank
    // one.
    setAttributedTitle(title.empty() ? std::nullopt : std::optional<AttributedString>(AttributedString(title)), state);
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

Size Button::intrinsicContentSize() const {
    Size content;
    if (auto img = currentImage()) content = img->size();
    auto title = attributedTitle(state());
    if (!title) title = attributedTitle(ControlState::normal);
    if (title) {
        text::TextDefaults defaults;
        defaults.color = titleColor_;
        Size t = text::measure(*title, defaults, std::nullopt, 1);
        content.width += t.width;
        content.height = std::max(content.height, t.height);
    }
    // A 20 x 20 image with a 50 x 16 title and insets of 4 on each side gives 78 x 28: widths add
    // up, while heights take the larger.
    return {content.width + contentInsets_.left + contentInsets_.right,
            content.height + contentInsets_.top + contentInsets_.bottom};
}

void Button::draw(GraphicsContext& context, const Rect& rect) {
    Rect area = bounds().inset(contentInsets_);
    double alpha = isHighlighted() && dimsWhenHighlighted_ ? 0.6 : 1.0;
    ImagePtr img = currentImage();
    auto title = attributedTitle(state());
    if (!title) title = attributedTitle(ControlState::normal);
    text::TextDefaults defaults;
    // Dimming multiplies the colour's own alpha, so a title at 0.5 is drawn at 0.3 while
    // highlighted.
    defaults.color = titleColor_.withAlpha(titleColor_.alpha * alpha);
    Size titleSize = title ? text::measure(*title, defaults, std::nullopt, 1) : Size{};
    Size imageSize = img ? img->size() : Size{};
    // An image larger than the content area is shrunk to fit, keeping its proportions.
    if (imageSize.width > area.width() || imageSize.height > area.height()) {
        // The smaller ratio wins: a 40 x 20 image in a 20 x 20 area gets 0.5 and becomes 20 x 10.
        // The tiny minimum avoids dividing by a zero image side.
        double f = std::min(area.width() / std::max(imageSize.width, 1e-9), area.height() / std::max(imageSize.height, 1e-9));
        // Insets larger than the bounds can make the ratio negative, which would flip the image.
        f = std::max(0.0, f);
        imageSize = {imageSize.width * f, imageSize.height * f};
    }
    double total = imageSize.width + titleSize.width;
    // Image and title are centred as one group, using the image size after shrinking.
    double x = area.midX() - total / 2;
    if (img && !img->isEmpty()) {
        Rect r{x, area.midY() - imageSize.height / 2, imageSize.width, imageSize.height};
        img->draw(context, r, alpha);
    }
    if (title) {
        // The title gets one unit of slack but stops at the area's right edge. In an area 100 wide
        // with a 20 wide image, a title of 60 gets 61, while one of 79.5 starts at 20.25 and gets
        // 79.75.
        Rect r{x + imageSize.width, area.minY(), std::min(titleSize.width + 1, area.maxX() - x - imageSize.width),
               area.height()};
        text::draw(context, *title, defaults, r, 1);
    }
}

bool Button::allowsAncestorGesture(const GestureRecognizer& recognizer, const Touch&) const {
    // The cast also matches subclasses of the tap recogniser. Other kinds, such as an ancestor's
    // drag recogniser, are still allowed to act on touches that land here.
    return dynamic_cast<const TapGestureRecognizer*>(&recognizer) == nullptr;
}

}  // namespace zuvo::ui
