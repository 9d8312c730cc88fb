/*
 * Declares a button row that reports taps to a weakly held delegate. A view is made with create(),
 * which fills it from the view model; constructing it directly gives a row without buttons.
 */
#pragma once

#include "Packages/ZuvoUI/Common/Constraint.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/CustomizableArea/CustomizableAreaSettings.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/CustomizableArea/ViewSettingButtons.h"
#include "Packages/ZuvoUI/ZuvoPlayerSkin/Models/ZuvoViewMode.h"
#include "Platform/UI/Controls/StackView.h"

#include <memory>
#include <vector>

namespace zuvo {

class CustomizableAreaControlsViewDelegate {
public:
    virtual ~CustomizableAreaControlsViewDelegate() = default;
    virtual void settingsChanged() = 0;
    virtual void viewModeChanged(ZuvoViewMode to) = 0;
};

/// The bottom-right row: settings, picture-in-picture and full-screen buttons, each shown
/// when enabled.
class CustomizableAreaControlsView : public ui::StackView {
public:
    struct ViewModel {
        CustomizableAreaSettings settings;
        ZuvoViewMode viewMode = ZuvoViewMode::normal;
        bool isSettingsButtonEnabled = true;
    };

    // Phones get 0 and tablets 19.3. Classes without an entry follow the fallback chains, so ipadL
    // and appleTV also get 19.3.
    static inline const std::vector<Constraint> space = {Constraint::iPhoneX(0), Constraint::iPadSM(19.3)};

    static std::shared_ptr<CustomizableAreaControlsView> create(const ViewModel& viewModel);

    /// Tells the buttons apart by their tag; an unknown tag does nothing.
    void viewSettingButtonPressed(const ui::View& sender);

    // Not owned; once it is gone, taps do nothing.
    std::weak_ptr<CustomizableAreaControlsViewDelegate> delegate;
    // A copy read while create() runs; changing it later does not add or remove buttons.
    ViewModel viewModel;
    // Null unless the full-screen switcher was enabled.
    std::shared_ptr<FullscreenButton> fullscreenButton;

    explicit CustomizableAreaControlsView(const ViewModel& viewModel) : StackView(ui::Rect{}), viewModel(viewModel) {}

private:
    void addButton(std::shared_ptr<ui::Button> button);
};

}  // namespace zuvo
