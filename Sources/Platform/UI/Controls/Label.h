#pragma once

#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/View.h"

#include <optional>

namespace zuvo::ui {

/// Read-only text, centred vertically in its bounds. Plain text takes the label's font,
/// colour and alignment; attributed text carries its own, falling back to the label's.
/// `numberOfLines` 0 wraps without limit; the intrinsic height then follows the width the
/// layout gives the label. Labels take no touches by default.
class Label : public View {
public:
    static std::shared_ptr<Label> create(const std::string& text = {});
    explicit Label(const Rect& frame = {});

    std::string text() const;
    void setText(const std::string& text);
    std::optional<AttributedString> attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedString> text);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    /// The width at which wrapping text breaks when the layout gives none (0: unset).
    Length preferredMaxLayoutWidth() const { return preferredMaxWidth_; }
    void setPreferredMaxLayoutWidth(Length width);

    Size intrinsicContentSize() const override;
    Size intrinsicContentSizeForWidth(Length width) const override;
    bool hasHeightForWidth() const override { return numberOfLines_ != 1; }
    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    AttributedString content() const;
    Size measured(std::optional<Length> width) const;
    void changed();

    std::string plain_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::byTruncatingTail;
    Length preferredMaxWidth_ = 0;
    mutable std::optional<Size> singleLineSize_;
};

}  // namespace zuvo::ui
