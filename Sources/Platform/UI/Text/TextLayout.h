#pragma once

#include "Platform/UI/Text/AttributedString.h"

#include <optional>
#include <string>
#include <vector>

namespace zuvo::ui {
class GraphicsContext;
}

namespace zuvo::ui::text {

/// What a run without its own attributes is drawn with.
struct TextDefaults {
    Font font = Font::systemFont(17);
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::natural;
    LineBreakMode lineBreakMode = LineBreakMode::byTruncatingTail;
};

/// The size of the laid-out text. `width` limits (and wraps) lines; `numberOfLines` 0 means
/// unlimited, 1 one line.
Size measure(const AttributedString& text, const TextDefaults& defaults, std::optional<Length> width,
             int numberOfLines);

/// Draws the text in `rect`, centred vertically, aligned horizontally by its paragraph style.
void draw(GraphicsContext& context, const AttributedString& text, const TextDefaults& defaults, const Rect& rect,
          int numberOfLines);

/// The families installed on the system, as Pango lists them.
std::vector<std::string> installedFamilies();

/// The family Pango actually uses for `font` (it substitutes silently for a missing one).
std::string resolvedFamily(const Font& font);

}  // namespace zuvo::ui::text
