#pragma once

#include "Packages/ZuvoPlayerFactory/Players/Content/ContentPlayer.h"
#include "ScriptedTech.h"
#include "Core/Notifications/NotificationNames.h"
#include "Support/VirtualTimeTest.h"

#include <string>
#include <vector>

namespace zuvo::test {

/// Writes down what a content player tells its delegate ("ready(position: 30.0, duration:
/// 100.0)", "time 5", "volume 0.5", "quality b", "qualities a,b", "switch").
class RecordingContentDelegate final : public ContentPlayerDelegate {
public:
    std::vector<std::string> log;
    /// What came with each state, in order.
    std::vector<std::optional<PlaybackSnapshot>> snapshots;

    void requireSwitchContent(ContentPlayer&) override { log.push_back("switch"); }
    void didChangeState(const PlayerState& state, const std::optional<PlaybackSnapshot>& ready, ContentPlayer&) override {
        log.push_back(state.description());
        snapshots.push_back(ready);
    }
    void didChangeTime(double time, ContentPlayer&) override { log.push_back("time " + ScriptedTech::number(time)); }
    void didChangeVolume(float volume, ContentPlayer&) override {
        log.push_back("volume " + ScriptedTech::number(volume));
    }
    void didChangeQuality(const ContentQuality& quality, ContentPlayer&) override {
        log.push_back("quality " + quality.id());
    }
    void didChangeQualities(const std::vector<ContentQuality>& qualities, ContentPlayer&) override {
        std::string ids;
        for (const auto& q : qualities) ids += (ids.empty() ? "" : ",") + q.id();
        log.push_back("qualities " + ids);
    }
};

/// A content player over a scripted engine, on the virtual clock, with a private
/// notification center.
class ContentPlayerTest : public VirtualTimeTest {
protected:
    void make(std::optional<ContentPlayer::Autoplay> autoplay) {
        player = ContentPlayer::create(tech, layer, autoplay, center);
        player->delegate = delegate;
    }
    /// Brings the player to `playing` through the engine's own reports.
    void playFrom(double duration) {
        tech->report(TechState::ready(duration));
        tech->report(TechState::playing());
        clear();
    }
    void clear() {
        tech->calls.clear();
        delegate->log.clear();
        delegate->snapshots.clear();
    }
    void post(std::string_view name, UserInfo info = {}) {
        center->post(name, nullptr, std::move(info));
        runUntilIdle();
    }

    std::shared_ptr<ScriptedTech> tech = std::make_shared<ScriptedTech>();
    std::shared_ptr<ui::Layer> layer = ui::Layer::create();
    std::shared_ptr<NotificationCenter> center = NotificationCenter::create();
    std::shared_ptr<RecordingContentDelegate> delegate = std::make_shared<RecordingContentDelegate>();
    // Empty until `make`. Declared last and therefore destroyed first, while the fixture still
    // holds the engine, center and delegate.
    std::shared_ptr<ContentPlayer> player;
};

using Log = std::vector<std::string>;

}  // namespace zuvo::test
