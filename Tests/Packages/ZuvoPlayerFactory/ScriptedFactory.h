#pragma once

#include "Packages/ZuvoPlayerFactory/ContentPlayerFactory.h"
#include "Packages/ZuvoPlayerFactory/ScriptedTech.h"

#include <memory>
#include <string>
#include <vector>

namespace zuvo::test {

/// A content-player factory over scripted engines: each call is written down ("hls 5000/3000
/// from 0 autostart false", with " quality WxH@B" when one is wished) and answered with a content
/// player over a fresh `ScriptedTech` (kept in `techs`, its video layer in `layers`), or with
/// `failure` when one is set.
class ScriptedFactory {
public:
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<ScriptedTech>> techs;
    std::vector<std::shared_ptr<ui::Layer>> layers;
    std::optional<ContentPlayerFactoryError> failure;
    std::shared_ptr<NotificationCenter> center = NotificationCenter::create();

    ContentPlayerFactory function() {
        return [this](const ContentType& with, const PlayerTimeouts& timeouts, double from, bool autostart,
                      const std::optional<PlayerPreferredQuality>& quality) { return make(with, timeouts, from, autostart, quality); };
    }

    std::shared_ptr<ScriptedTech> lastTech() const { return techs.empty() ? nullptr : techs.back(); }

private:
    ContentPlayerResult make(const ContentType& with, const PlayerTimeouts& timeouts, double from, bool autostart,
                             const std::optional<PlayerPreferredQuality>& quality) {
        auto call = with.caseName() + " " + ScriptedTech::number(timeouts.playlist) + "/" +
                    ScriptedTech::number(timeouts.track) + " from " + ScriptedTech::number(from) + " autostart " +
                    (autostart ? "true" : "false");
        if (quality) {
            call += " quality " + ScriptedTech::number(quality->resolution.width) + "x" +
                    ScriptedTech::number(quality->resolution.height) + "@" + std::to_string(quality->bandwidth);
        }
        calls.push_back(call);
        if (failure) return ContentPlayerResult::failure(*failure);
        auto tech = std::make_shared<ScriptedTech>();
        techs.push_back(tech);
        layers.push_back(ui::Layer::create());
        return ContentPlayerResult::success(
            ContentPlayer::create(tech, layers.back(), ContentPlayer::Autoplay{from, autostart}, center));
    }
};

}  // namespace zuvo::test
