/*
 * Looks up images by name and scales them to a width; a button whose image is missing gets an
 * empty one instead of a null pointer.
 */
#include "Packages/ZuvoUI/Extensions/KitImage.h"

namespace zuvo {

ui::ImagePtr kitImage(const std::string& name, ui::Length width) {
    if (name.empty()) return nullptr;
    auto image = ui::Image::named(name);
    return image ? image->resizedToWidth(width) : nullptr;
}

void setImage(ui::Button& button, const std::string& name, ui::Length width) {
    auto image = kitImage(name, width);
    button.setImage(image ? image : ui::Image::empty(), ui::ControlState::normal);
}

}  // namespace zuvo
