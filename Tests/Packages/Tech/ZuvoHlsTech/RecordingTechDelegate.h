#pragma once

#include "Core/ZuvoFoundation/Extensions/NumberDescription.h"
#include "Packages/Tech/ZuvoTech/TechDelegate.h"

#include <functional>
#include <string>
#include <vector>

namespace zuvo::test {

/// Keeps every notification of an engine as a line: "state playing", "time 10", "volume 0.5",
/// "quality <id>", "qualities 4", "reload".
class RecordingTechDelegate final : public TechDelegate {
public:
    void didChangeState(const TechState& state) override {
        lines.push_back("state " + state.description());
        states.push_back(state);
        if (onState) onState(state);
    }
    void didChangeTime(double time) override { lines.push_back("time " + describeNumber(time)); }
    void didChangePlaybackType(TechPlayableType) override { lines.push_back("playbackType"); }
    void didChangeVolume(float volume) override { lines.push_back("volume " + describeNumber(volume)); }
    void didChangeQuality(const TechQualityPtr& quality) override { lines.push_back("quality " + quality->id()); }
    void didChangeQualities(const std::vector<TechQualityPtr>& qualities) override {
        lines.push_back("qualities " + std::to_string(qualities.size()));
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

    std::vector<std::string> lines;
    std::vector<TechState> states;
    /// Runs after each state is recorded (a host reacting to it).
    std::function<void(const TechState&)> onState;
};

}  // namespace zuvo::test
