/*
 * Turns the player's content, time and bottom-margin events, together with menu choices, into
 * calls on the subtitle view. New content rebuilds the track models and the menu and switches
 * subtitles off. A menu choice is recorded in `wanted_` first and reaches `selected_` once the
 * track has its records, and time updates read cues from `selected_` alone. The callbacks hold the
 * plugin weakly, so neither the subscriptions nor the menu it owns keep it alive.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/ZuvoSubtitlePlugin.h"

#include "Core/Dispatch/MainQueue.h"
#include "Core/ZuvoFoundation/Extensions/UUID.h"
#include "Core/ZuvoLocalization/ZuvoLocalization.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Downloader/ZuvoSubtitlesDownloader.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"

namespace zuvo {
namespace {

const ZuvoLocalization& appTexts() {
    static const ZuvoLocalization texts(ZuvoLocalization::BundleLevel::app, std::nullopt);
    return texts;
}

}  // namespace

// One class serves the submenu entry, the off entry and the track entries. `subtitle` is null for
// the first two, and the submenu entry has no `isActive_` function, which makes it report
// inactive.
struct ZuvoSubtitlePlugin::PluginSettingsRecord final : PlayerSettingsRecord {
    PluginSettingsRecord(SubtitleViewModelPtr subtitle, long index, std::function<bool()> isActive, std::string title,
                         PlayerSettingsElementRecord element)
        : subtitle(std::move(subtitle)), id_(makeUUIDString()), index_(index), isActive_(std::move(isActive)),
          title_(std::move(title)), element_(std::move(element)) {}

    std::string id() const override { return id_; }
    long index() const override { return index_; }
    bool isActive() const override { return isActive_ && isActive_(); }
    std::string group() const override { return "Subtitles"; }
    std::string title() const override { return title_; }
    PlayerSettingsElementRecord element() const override { return element_; }

    const SubtitleViewModelPtr subtitle;

private:
    // Made once per record, so it stays the same while the record lives, but a rebuilt menu has
    // new ids.
    std::string id_;
    long index_;
    std::function<bool()> isActive_;
    std::string title_;
    PlayerSettingsElementRecord element_;
};

std::shared_ptr<ZuvoSubtitlePlugin> ZuvoSubtitlePlugin::create(const PlayerPtr& player,
                                                               const EventTransmittablePtr& eventBus,
                                                               const PlayerPluginSettingsPtr&) {
    auto plugin = std::make_shared<ZuvoSubtitlePlugin>();
    // Listeners are attached after construction because `weak_from_this` gives an empty pointer
    // until a `shared_ptr` owns the plugin.
    plugin->setupListeners(player, eventBus);
    return plugin;
}

void ZuvoSubtitlePlugin::setupListeners(const PlayerPtr& player, const EventTransmittablePtr& bus) {
    player->content()
        .sink([weak = weak_from_this()](const PlayerContentPtr& content) {
            if (auto self = weak.lock(); self && content) self->handleContent(*content);
        })
        .store(cancellables_);
    player->currentTime()
        .sink([weak = weak_from_this()](double time) {
            auto self = weak.lock();
            auto view = self ? self->subtitleView() : nullptr;
            if (!view) return;
            const SubtitleRecord* cue = self->selected_ ? self->selected_->subtitle(time) : nullptr;
            // With no cue at this time, or no track selected, the empty title clears the text of
            // the previous cue.
            view->updateTitle(cue ? cue->text.str() : std::string());
        })
        .store(cancellables_);
    bus->receiveArgument(bottomMarginEvent, dispatch::mainQueue(), [weak = weak_from_this()](const std::any& argument) {
           auto self = weak.lock();
           if (!self) return;
           const auto* length = std::any_cast<ui::Length>(&argument);
           // An argument of another type counts as a margin of 0.
           const ui::Length value = length ? *length : 0;
           if (auto view = self->subtitleView()) view->setup(value);
           // Stored even when the current view is not a `ZuvoSubtitleView`, so that `setSelected`
           // can pass it to a later `setup`.
           self->bottom_ = value;
       })
        .store(cancellables_);
}

void ZuvoSubtitlePlugin::setSelected(SubtitleViewModelPtr subtitle) {
    selected_ = std::move(subtitle);
    // The label lives as long as a selection does: clearing the selection drops it, and the next
    // one makes it again at the last margin received.
    if (auto view = subtitleView()) selected_ ? view->setup(bottom_) : view->remove();
}

void ZuvoSubtitlePlugin::handleContent(const PlayerContent& content) {
    std::vector<SubtitleViewModelPtr> tracks;
    for (const auto& record : content.subtitles()) tracks.push_back(SubtitleViewModel::create(record));
    updateMenu(tracks);
    subtitles_ = std::move(tracks);
    // Without this, a download begun for the previous content could still select its track when it
    // finishes.
    wanted_.reset();
    setSelected(nullptr);
}

void ZuvoSubtitlePlugin::updateMenu(const std::vector<SubtitleViewModelPtr>& subtitles) {
    std::vector<PlayerSettingsRecordPtr> entries;
    entries.push_back(std::make_shared<PluginSettingsRecord>(
        nullptr, -1, isCurrent(nullptr), appTexts()["Settings.Subtitles.off"],
        PlayerSettingsElementRecord::action([weak = weak_from_this()](const PlayerSettingsRecord&) {
            if (auto self = weak.lock()) {
                // Clearing `wanted_` as well as the selection keeps a download in progress from
                // switching subtitles back on.
                self->wanted_.reset();
                self->setSelected(nullptr);
            }
        })));
    for (std::size_t i = 0; i < subtitles.size(); ++i) {
        entries.push_back(std::make_shared<PluginSettingsRecord>(
            subtitles[i], static_cast<long>(i), isCurrent(subtitles[i]), subtitles[i]->record->title(),
            PlayerSettingsElementRecord::action([weak = weak_from_this()](const PlayerSettingsRecord& chosen) {
                auto self = weak.lock();
                // The action receives the general record type, so the cast recovers the entry that
                // carries the track.
                auto entry = dynamic_cast<const PluginSettingsRecord*>(&chosen);
                if (self && entry && entry->subtitle) self->changeSubtitle(entry->subtitle);
            })));
    }
    menu_ = {std::make_shared<PluginSettingsRecord>(nullptr, -1, nullptr, appTexts()["Settings.Subtitles.description"],
                                                    PlayerSettingsElementRecord::submenu(std::move(entries)))};
}

SubtitleViewModelPtr ZuvoSubtitlePlugin::current() const {
    if (selected_) return selected_;
    auto wanted = wanted_.lock();
    // A wanted track counts only while loading. After a failed load it no longer does, and null
    // makes the off entry the active one.
    return wanted && wanted->state().is<SubtitleViewModel::State::Loading>() ? wanted : nullptr;
}

std::function<bool()> ZuvoSubtitlePlugin::isCurrent(SubtitleViewModelPtr track) const {
    return [weak = weak_from_this(), track = std::move(track)] {
        auto self = weak.lock();
        // Tracks are compared by identity, and a null `track` matches when nothing is current.
        // Once the plugin is gone the answer is false, for the off entry too.
        return self && self->current() == track;
    };
}

void ZuvoSubtitlePlugin::changeSubtitle(const SubtitleViewModelPtr& subtitle) {
    wanted_ = subtitle;
    // Hides the previous track at once, so its cues do not run on while the new one loads.
    setSelected(nullptr);
    const auto& state = subtitle->state();
    if (state.is<SubtitleViewModel::State::Records>()) return setSelected(subtitle);
    // The load already under way will select the track through its own callback. If the viewer
    // picks A, then B, then A again while A loads, `wanted_` is A once more, so A is shown when it
    // finishes and B is not.
    if (state.is<SubtitleViewModel::State::Loading>()) return;
    const std::vector<std::shared_ptr<const SubtitlesParser>> parsers = {
        std::make_shared<SRTSubtitlesParser>(SRTSubtitlesParser::withStandardTimecode())};
    std::shared_ptr<const SubtitlesParser> parser;
    for (const auto& candidate : parsers) {
        if (candidate->canParse(subtitle->record->type().rawValue())) {
            parser = candidate;
            break;
        }
    }
    // The track stays wanted but is not loading, so `current` gives null and the off entry is
    // marked.
    if (!parser) return;
    subtitle->load(std::make_shared<ZuvoSubtitlesDownloader>(), parser, [weak = weak_from_this()](SubtitleViewModel& track) {
        auto self = weak.lock();
        if (!self || !track.state().is<SubtitleViewModel::State::Records>()) return;
        auto finished = track.shared_from_this();
        // The choice may have changed during the download, so the finished track must still be the
        // wanted one. After the off entry or new content, `wanted_` is empty and matches no track.
        if (self->wanted_.lock() == finished) self->setSelected(std::move(finished));
    });
}

}  // namespace zuvo
