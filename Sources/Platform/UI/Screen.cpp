/*
 * Holds the one screen, created on first use, and clamps brightness before publishing it.
 */
#include "Platform/UI/Screen.h"

#include <algorithm>

namespace zuvo::ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

void Screen::setBrightness(double brightness) { _brightness.send(std::clamp(brightness, 0.0, 1.0)); }

}  // namespace zuvo::ui
