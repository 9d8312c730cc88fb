#pragma once

#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"
#include "Platform/Media/GstMediaTest.h"
#include "Packages/Tech/ZuvoTech/Support/RecordingTechDelegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace zuvo::test {

/// The HLS engine on real GStreamer, loading from the local server, with every report recorded.
class HlsTechGstTest : public media::test::GstMediaTest {
protected:
    void SetUp() override {
        GstMediaTest::SetUp();
        if (IsSkipped()) return;
        tech = ZuvoHlsTech::create();
        tech->setDelegate(delegate);
    }
    void TearDown() override {
        tech.reset();
        GstMediaTest::TearDown();
    }

    void load(const std::string& path, std::optional<HlsQualityWish> wish = std::nullopt,
              TechTimeouts timeouts = {5000, 10000}) {
        tech->load(*Url::fromString(server->url(path)), true, timeouts, wish);
    }
    /// Waits until `state` (compared as states compare) is the last one reported.
    bool waitForState(const TechState& state, double seconds = 10) {
        bool reached = waitFor([&] { return !delegate->states.empty() && delegate->states.back() == state; }, seconds);
        if (!reached) ADD_FAILURE() << "not reached: " << state.description() << ::testing::PrintToString(delegate->lines);
        return reached;
    }
    /// What the engine and its player were doing, for the message of a wait that ran out.
    std::string engineState() const {
        std::string text = tech->state().description();
        if (tech->player()) text += ", the player " + playbackState(*tech->player());
        return text + ", reports " + ::testing::PrintToString(delegate->lines);
    }

    std::shared_ptr<RecordingTechDelegate> delegate = std::make_shared<RecordingTechDelegate>();
    std::shared_ptr<ZuvoHlsTech> tech;
};

}  // namespace zuvo::test
