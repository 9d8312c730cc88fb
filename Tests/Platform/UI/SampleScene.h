#pragma once

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/VideoLayer.h"
#include "Platform/UI/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zuvo::ui::sample {

/// The names of the kit's artwork.
const std::vector<std::string>& iconNames();

/// A player-like scene: a video layer under an overlay of a dozen and more views with text
/// and icons, laid out by constraints the way a skin lays out its controls.
struct SkinScene {
    std::shared_ptr<Window> window;
    std::shared_ptr<VideoLayer> video;
    std::vector<ViewPtr> views;
    /// Every image the scene's views draw, as loaded for it.
    std::vector<ImagePtr> images;
};

/// `iconSheet` adds a row with every icon of the kit (for looking at the artwork).
SkinScene makeSkinScene(Size points, const std::string& imagesDirectory, bool iconSheet);

/// An RGBA test picture: colour bars with a moving diagonal band, `phase` frames in.
std::vector<std::uint8_t> makeVideoFrame(int width, int height, int phase);

}  // namespace zuvo::ui::sample
