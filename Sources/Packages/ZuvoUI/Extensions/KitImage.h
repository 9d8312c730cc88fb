#pragma once

#include "Platform/UI/Controls/Button.h"
#include "Platform/UI/Drawing/Image.h"

#include <string>

namespace zuvo {

/// The kit's image `name` scaled to `width` points (proportions kept); nullptr when the
/// kit's bundle has no image of that name or the name is empty.
ui::ImagePtr kitImage(const std::string& name, ui::Length width);

/// Sets the kit's image `name` scaled to `width` for the button's normal state, or an empty
/// image when there is none.
void setImage(ui::Button& button, const std::string& name, ui::Length width);

}  // namespace zuvo
