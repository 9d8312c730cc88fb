#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Text/AttributedString.h"

#include <string>

namespace zuvo {

/// `text` in the named font at `fontSize` (the system font of that size when no font of that
/// name is installed), with the alignment and the colour.
ui::AttributedString createAttributedString(const std::string& text, const std::string& fontFamily, ui::Length fontSize,
                                            ui::TextAlignment alignment, const ui::Color& color);

}  // namespace zuvo
