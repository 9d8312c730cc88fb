#pragma once

#include "Packages/Tech/ZuvoTech/TechSeekStrategy.h"

namespace zuvo {

/// Live content cannot be sought: every seek answers false at once and the end does nothing.
class LiveSeekStrategy final : public TechSeekStrategy {
public:
    void seek(double to, std::function<void(bool)> completion = {}) override {
        if (completion) completion(false);
    }
    void end() override {}
};

}  // namespace zuvo
