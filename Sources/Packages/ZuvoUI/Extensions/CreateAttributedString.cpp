/*
 * Builds styled text from a font name, size, alignment and colour, replacing a font that can't be
 * found by the system font of the same size, so the text has a font either way.
 */
#include "Packages/ZuvoUI/Extensions/CreateAttributedString.h"

namespace zuvo {

ui::AttributedString createAttributedString(const std::string& text, const std::string& fontFamily, ui::Length fontSize,
                                            ui::TextAlignment alignment, const ui::Color& color) {
    ui::TextAttributes attributes;
    attributes.font = ui::Font::named(fontFamily, fontSize).value_or(ui::Font::systemFont(fontSize));
    attributes.foregroundColor = color;
    attributes.paragraphStyle = ui::ParagraphStyle{alignment};
    return ui::AttributedString(text, attributes);
}

}  // namespace zuvo
