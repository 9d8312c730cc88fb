#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Text/Font.h"

#include <optional>
#include <string>
#include <vector>

namespace zuvo::ui {

enum class TextAlignment { left, center, right, justified, natural };
enum class LineBreakMode { byWordWrapping, byCharWrapping, byClipping, byTruncatingHead, byTruncatingTail, byTruncatingMiddle };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::natural;
    LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
    Length lineSpacing = 0;

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

/// Attributes of a run of text; absent ones take the drawing view's defaults.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    std::optional<ParagraphStyle> paragraphStyle;

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

/// UTF-8 text with attributes over byte ranges. The paragraph style of the first run
/// applies to the whole text.
class AttributedString {
public:
    struct Run {
        std::size_t start;
        std::size_t length;
        TextAttributes attributes;

        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    bool empty() const { return text_.empty(); }
    const std::vector<Run>& runs() const { return runs_; }
    /// The attributes at a byte offset (those of the first run for an empty text).
    TextAttributes attributesAt(std::size_t offset) const;

    void append(const AttributedString& other);
    /// Replaces the attributes of the bytes [start, start + length).
    void setAttributes(const TextAttributes& attributes, std::size_t start, std::size_t length);

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    std::string text_;
    std::vector<Run> runs_;
};

}  // namespace zuvo::ui
