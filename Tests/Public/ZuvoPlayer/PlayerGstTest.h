#pragma once

#include "Public/ZuvoPlayer/ZuvoPlayer.h"
#include "Platform/Media/GstMediaTest.h"

#include <memory>
#include <string>
#include <vector>

namespace zuvo::test {

/// A `ZuvoPlayer` on real GStreamer with the sample media on the local test server, every
/// state it publishes recorded.
class PlayerGstTest : public media::test::GstMediaTest {
protected:
    void SetUp() override {
        GstMediaTest::SetUp();
        if (!loop) return;
        player = ZuvoPlayer::create(ZuvoPlayerSettings(false));
        player->state().sink([this](const PlayerState& s) { states.push_back(s); }).store(handles);
    }
    void TearDown() override {
        handles.removeAll();
        player.reset();
        GstMediaTest::TearDown();
    }
    std::string stateTexts() const {
        std::string text;
        for (const auto& s : states) text += s.description() + "; ";
        return text;
    }

    std::shared_ptr<ZuvoPlayer> player;
    std::vector<PlayerState> states;
    CancellableSet handles;
};

}  // namespace zuvo::test
