#pragma once

#include "Core/ZuvoFoundation/Extensions/NumberDescription.h"
#include "Packages/Tech/ZuvoTech/TechDelegate.h"

#include <functional>
#include <string>
#include <vector>

namespace zuvo::test {

/// Keeps everything an engine tells its delegate, in order: as lines ("state playing",
/// "time 10.0", "volume 0.5", "quality <id>", "qualities 4", "reload", "playbackType") and as
/// the values themselves.
class RecordingTechDelegate final : public TechDelegate {
public:
    void didChangeState(const TechState& state) override {
        lines.push_back("state " + state.description());
        states.push_back(state);
        if (onState) onState(state);
    }
    void didChangeTime(double time) override {
        lines.push_back("time " + describeNumber(time));
        times.push_back(time);
    }
    void didChangePlaybackType(TechPlayableType) override { lines.push_back("playbackType"); }
    void didChangeVolume(float volume) override {
        lines.push_back("volume " + describeNumber(volume));
        volumes.push_back(volume);
    }
    void didChangeQuality(const TechQualityPtr& quality) override { lines.push_back("quality " + quality->id()); }
    void didChangeQualities(const std::vector<TechQualityPtr>& list) override {
        lines.push_back("qualities " + std::to_string(list.size()));
        qualities.push_back(list);
    }
    void willReloadQuality() override { lines.push_back("reload"); }

    /// The lines that start with `prefix`, in order.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> result;
        for (auto& line : lines) {
            if (line.rfind(prefix, 0) == 0) result.push_back(line);
        }
        return result;
    }
    /// The descriptions of the reported states; "loading" without its quality's random id.
    std::vector<std::string> stateTexts() const {
        std::vector<std::string> texts;
        for (const auto& s : states) texts.push_back(s.is<TechState::Loading>() ? "loading" : s.description());
        return texts;
    }

    std::vector<std::string> lines;
    std::vector<TechState> states;
    std::vector<double> times;
    std::vector<float> volumes;
    std::vector<std::vector<TechQualityPtr>> qualities;
    /// Runs after each state is recorded (a host reacting to it).
    std::function<void(const TechState&)> onState;
};

}  // namespace zuvo::test
