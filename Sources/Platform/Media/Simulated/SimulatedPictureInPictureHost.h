#pragma once

#include "Platform/Media/PictureInPictureController.h"
#include "Platform/Media/PictureInPictureHost.h"

#include <string>
#include <vector>

namespace zuvo::media {

/// A floating window for tests: it can show any layer while `possible` is set, and starts and
/// stops at once unless `answersAtOnce` is cleared (then the test calls the controller's
/// `hostDidStart` / `hostDidStop`).
class SimulatedPictureInPictureHost final : public PictureInPictureHost {
public:
    bool possible = true;
    bool answersAtOnce = true;

    bool canShow(const PlayerLayer&) const override { return possible; }
    void start(const std::shared_ptr<PictureInPictureController>& controller) override {
        calls.push_back("start");
        if (answersAtOnce) controller->hostDidStart();
    }
    void stop(const std::shared_ptr<PictureInPictureController>& controller) override {
        calls.push_back("stop");
        if (answersAtOnce) controller->hostDidStop();
    }

    std::vector<std::string> calls;
};

}  // namespace zuvo::media
