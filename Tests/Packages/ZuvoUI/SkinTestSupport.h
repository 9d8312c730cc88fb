#pragma once

#include "Support/LayoutDeviceScope.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/ZuvoPlayerSkinView.h"
#include "Platform/UI/Window.h"
#include "Support/VirtualTimeTest.h"

#include <memory>
#include <string>
#include <vector>

namespace zuvo::test {

/// Writes down every call of the skin view, as "name(argument)".
class RecordingSkinDelegate : public ZuvoPlayerSkinViewDelegate {
public:
    void playbackButtonPressed(ZuvoPlaybackButtonType type) override;
    void seekButtonPressed(ZuvoSeekButtonType type) override;
    void settingsTapped() override { calls.push_back("settingsTapped()"); }
    void viewModeChanged(ZuvoViewMode to) override;
    void volumeChanged(float value) override;
    void timelineDidChange(const ZuvoSliderState& state) override;

    std::vector<std::string> calls;
};

/// A window of `size` with a skin view pinned to its edges and a recording delegate.
struct SkinHost {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ZuvoPlayerSkinView> skin;
    std::shared_ptr<RecordingSkinDelegate> delegate;

    void tap(ui::Point point) const;
    /// A press at `from`, moves through `path`, and a release at its last point.
    void drag(ui::Point from, const std::vector<ui::Point>& path) const;
};

SkinHost makeSkinHost(ui::Size size, ui::EdgeInsets insets, const ZuvoPlayerSkinViewModel& model,
                      const CustomizableAreaSettings& settings = {true, true, true});

/// The view's bounds in window coordinates.
ui::Rect frameInWindow(const ui::View& view);
/// The centre of the view in window coordinates.
ui::Point centerInWindow(const ui::View& view);

/// A standard item of `duration` seconds at `position`, playing, in English.
ZuvoPlayerSkinViewModel standardModel(double duration, double position = 0,
                                      ZuvoViewMode mode = ZuvoViewMode::normal);

/// Where the test writes its pictures (in the build tree).
std::string renderedPath(const std::string& name);

}  // namespace zuvo::test
