#pragma once

#include "Core/ZuvoFoundation/Combine/AnyCancellable.h"
#include "Packages/Player/PlayerPlugin.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Model/SubtitleViewModel.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/View/ZuvoSubtitleView.h"

namespace zuvo {

/// Shows the subtitles of the current content: a settings-menu entry with an off choice and
/// one choice per track, the chosen track loaded (and parsed) on first choice, and on every
/// time update the cue of the current position, above the skin's controls. A download that
/// finishes after the viewer chose something else shows nothing.
class ZuvoSubtitlePlugin final : public ViewablePlayerPlugin,
                                 public SettingsPlayerPlugin,
                                 public std::enable_shared_from_this<ZuvoSubtitlePlugin> {
public:
    static constexpr const char* bottomMarginEvent = "ZuvoSubtitlePlugin.BottomPanel.margin";

    static std::shared_ptr<ZuvoSubtitlePlugin> create(const PlayerPtr& player, const EventTransmittablePtr& eventBus,
                                                      const PlayerPluginSettingsPtr& settings);

    std::shared_ptr<ui::View> view() const override { return view_; }
    /// Another view; the plugin's operations act on it only while it is a `ZuvoSubtitleView`.
    void setView(std::shared_ptr<ui::View> view) { view_ = std::move(view); }
    std::vector<PlayerSettingsRecordPtr> menu() const override { return menu_; }

    /// One per subtitle track of the current content.
    const std::vector<SubtitleViewModelPtr>& subtitles() const { return subtitles_; }
    /// The track shown.
    const SubtitleViewModelPtr& selected() const { return selected_; }
    /// The track the menu marks: the one shown, or the one chosen while it loads; null (the
    /// off entry) when the choice failed to load or subtitles are off.
    SubtitleViewModelPtr current() const;
    /// The last bottom margin received.
    ui::Length bottom() const { return bottom_; }

    ZuvoSubtitlePlugin() = default;

private:
    struct PluginSettingsRecord;
    /// An entry's `isActive`: true while `track` (null for the off entry) is `current()`.
    std::function<bool()> isCurrent(SubtitleViewModelPtr track) const;

    void setupListeners(const PlayerPtr& player, const EventTransmittablePtr& bus);
    void handleContent(const PlayerContent& content);
    void updateMenu(const std::vector<SubtitleViewModelPtr>& subtitles);
    void changeSubtitle(const SubtitleViewModelPtr& subtitle);
    void setSelected(SubtitleViewModelPtr subtitle);
    ZuvoSubtitleView* subtitleView() const { return dynamic_cast<ZuvoSubtitleView*>(view_.get()); }

    CancellableSet cancellables_;
    std::vector<SubtitleViewModelPtr> subtitles_;
    ui::Length bottom_ = 0;
    SubtitleViewModelPtr selected_;
    /// The track the viewer chose last, while that choice stands: a download selects its
    /// track only if it is still the one wanted.
    std::weak_ptr<SubtitleViewModel> wanted_;
    std::vector<PlayerSettingsRecordPtr> menu_;
    std::shared_ptr<ui::View> view_ = std::make_shared<ZuvoSubtitleView>();
};

}  // namespace zuvo
