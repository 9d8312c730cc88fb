#pragma once

#include "Packages/ZuvoUI/Common/Device.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Render/Renderer.h"
#include "Platform/UI/View.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace zuvo::test {

/// Makes the kit see a device of the given hardware identifier ("iPhone10,3", "iPad13,1"), or
/// no recognised device, for the life of the guard.
class SimulatedDevice {
public:
    explicit SimulatedDevice(std::optional<std::string> identifier) {
        if (identifier) {
            ::setenv("SIMULATOR_MODEL_IDENTIFIER", identifier->c_str(), 1);
        } else {
            ::unsetenv("SIMULATOR_MODEL_IDENTIFIER");
        }
        Device::current().refresh();
    }
    ~SimulatedDevice() {
        ::unsetenv("SIMULATOR_MODEL_IDENTIFIER");
        Device::current().refresh();
    }
    static constexpr const char* phone = "iPhone10,3";   // iPhone X: iPhoneX values
    static constexpr const char* tablet = "iPad13,1";    // iPad Air 4: iPadSM values
};

/// A stand-in picture under the overlays: a bright sky over green ground with a white sun, so
/// shades and labels show in the renders.
class Backdrop : public ui::View {
public:
    void draw(ui::GraphicsContext& context, const ui::Rect& rect) override {
        const ui::Rect b = bounds();
        context.drawLinearGradient({{ui::Color::rgba(0.45, 0.7, 0.95), ui::Color::rgba(0.85, 0.92, 1)}, {0, 1}},
                                   {0, 0}, {0, b.size.height * 0.6}, ui::gradientDrawsNone);
        context.fill(ui::Rect(0, b.size.height * 0.6, b.size.width, b.size.height * 0.4), ui::Color::rgba(0.3, 0.6, 0.25));
        context.fillEllipse(ui::Rect(b.size.width * 0.7, b.size.height * 0.12, 60, 60), ui::Color::white(1));
    }
};

/// A player-sized scene: the backdrop, then each overlay pinned to the whole area, in order.
inline std::shared_ptr<ui::View> scene(ui::Size size, const std::vector<std::shared_ptr<ui::View>>& overlays) {
    auto root = ui::View::create(ui::Rect(0, 0, size.width, size.height));
    auto backdrop = std::make_shared<Backdrop>();
    backdrop->setFrame(root->bounds());
    root->addSubview(backdrop);
    for (const auto& overlay : overlays) {
        overlay->setTranslatesAutoresizingMaskIntoConstraints(true);
        overlay->setFrame(root->bounds());
        root->addSubview(overlay);
    }
    return root;
}

/// Renders `root` at scale 2 and writes it to the build tree's renders folder.
inline const ui::Bitmap& render(ui::Renderer& renderer, ui::View& root, const std::string& name) {
    const auto& bitmap = renderer.render(root);
    std::filesystem::create_directories(ZUVO_TEST_OUTPUT_DIR);
    bitmap.writePng(std::string(ZUVO_TEST_OUTPUT_DIR) + "/" + name + ".png");
    return bitmap;
}

/// The mean brightness (0 to 1) of a row of the bitmap.
inline double rowBrightness(const ui::Bitmap& bitmap, int y) {
    double sum = 0;
    for (int x = 0; x < bitmap.width(); ++x) {
        const ui::Color c = bitmap.pixel(x, y);
        sum += (c.red + c.green + c.blue) / 3;
    }
    return sum / bitmap.width();
}

}  // namespace zuvo::test
