#pragma once

// The file and many-players benchmarks' engine delegate: plays the engine once it is ready.
#include "Packages/Tech/ZuvoTech/Tech.h"

#include <memory>
#include <vector>

namespace zuvo::bench {

/// Plays the engine once it is ready, as the content player does with autostart.
class AutostartDelegate final : public zuvo::TechDelegate {
public:
    explicit AutostartDelegate(std::weak_ptr<zuvo::Tech> engine) : engine_(std::move(engine)) {}
    void didChangeState(const zuvo::TechState& state) override {
        if (state.is<zuvo::TechState::Ready>()) {
            if (auto engine = engine_.lock()) engine->play();
        }
        failed = failed || state.isError();
    }
    void didChangeTime(double) override {}
    void didChangePlaybackType(zuvo::TechPlayableType) override {}
    void didChangeVolume(float) override {}
    void didChangeQuality(const zuvo::TechQualityPtr&) override {}
    void didChangeQualities(const std::vector<zuvo::TechQualityPtr>&) override {}

    bool failed = false;

private:
    std::weak_ptr<zuvo::Tech> engine_;
};

}  // namespace zuvo::bench
