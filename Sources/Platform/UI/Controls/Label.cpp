/*
 * Shows one piece of text, plain or attributed, and measures and paints it from the same defaults
 * so that both agree. Setters that can alter the size go through changed(), which decides whether
 * the layout must run again; colour and alignment only repaint. The one-line size is cached in
 * singleLineSize_, filled by intrinsicContentSize and dropped by changed().
 */
#include "Platform/UI/Controls/Label.h"

#include "Platform/UI/Screen.h"
#include "Platform/UI/Text/TextLayout.h"

#include <cmath>

namespace zuvo::ui {
namespace {
/// Rounds up to whole device pixels, so text is never clipped by a fraction.
Length ceilToPixels(Length v) {
    double scale = Screen::main().scale();
    // The small subtraction absorbs floating-point noise: at scale 2, a width of 10.2 gives 20.4
    // and rounds up to 21 pixels, or 10.5, while 21.0000001 stays 21 instead of becoming 22.
    return std::ceil(v * scale - 1e-6) / scale;
}
}  // namespace

std::shared_ptr<Label> Label::create(const std::string& text) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    return label;
}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setContentHuggingPriority(251, LayoutAxis::horizontal);
    setContentHuggingPriority(251, LayoutAxis::vertical);
}

std::string Label::text() const { return attributed_ ? attributed_->string() : plain_; }

void Label::setText(const std::string& text) {
    plain_ = text;
    attributed_.reset();
    changed();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributed_ = std::move(text);
    // At most one of plain_ and attributed_ holds the text, so nullopt leaves the label empty
    // instead of bringing back earlier plain text.
    plain_.clear();
    changed();
}

void Label::setFont(const Font& font) {
    font_ = font;
    changed();
}

void Label::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = std::max(0, lines);
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    changed();
}

void Label::setPreferredMaxLayoutWidth(Length width) {
    preferredMaxWidth_ = width;
    changed();
}

void Label::changed() {
    // New text of the same size (a ticking clock in tabular digits) needs no new layout.
    std::optional<Size> previous = singleLineSize_;
    singleLineSize_.reset();
    // intrinsicContentSize refills the cache, so it must run after the reset. The size of empty
    // text is not cached, so the next change finds no previous size and invalidates.
    if (numberOfLines_ != 1 || !previous || !(intrinsicContentSize() == *previous)) invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

AttributedString Label::content() const { return attributed_ ? *attributed_ : AttributedString(plain_); }

Size Label::measured(std::optional<Length> width) const {
    text::TextDefaults defaults{font_, textColor_, alignment_, lineBreakMode_};
    Size s = text::measure(content(), defaults, width, numberOfLines_);
    return {ceilToPixels(s.width), ceilToPixels(s.height)};
}

Size Label::intrinsicContentSize() const {
    if (text().empty()) return {0, 0};
    if (numberOfLines_ != 1) return preferredMaxWidth_ > 0 ? measured(preferredMaxWidth_) : measured(std::nullopt);
    if (!singleLineSize_) singleLineSize_ = measured(std::nullopt);
    return *singleLineSize_;
}

Size Label::intrinsicContentSizeForWidth(Length width) const {
    if (text().empty()) return {0, 0};
    // A preferred width overrides the one the layout offers.
    if (preferredMaxWidth_ > 0) width = preferredMaxWidth_;
    return width > 0 ? measured(width) : measured(std::nullopt);
}

Size Label::sizeThatFits(Size size) const {
    // A single line ignores the offered width, so the result may be wider than `size`.
    if (numberOfLines_ != 1 && size.width > 0) return measured(size.width);
    return measured(std::nullopt);
}

void Label::draw(GraphicsContext& context, const Rect&) {
    text::TextDefaults defaults{font_, textColor_, alignment_, lineBreakMode_};
    text::draw(context, content(), defaults, bounds(), numberOfLines_);
}

}  // namespace zuvo::ui
