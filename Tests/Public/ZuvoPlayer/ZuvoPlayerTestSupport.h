/*
 * Test scaffolding that runs a player facade over scripted engines on the virtual clock, so a test
 * decides when content arrives and what an engine reports. The fixture builds the player from the
 * scripted factory, subscribes to its state and records each description it receives in order.
 * ManualProvider covers the asynchronous side by holding completions until the test answers them.
 */
#pragma once

#include "Public/ZuvoPlayer/ZuvoPlayer.h"
#include "Packages/ZuvoPlayerFactory/ScriptedFactory.h"
#include "Packages/ZuvoProvider/CommonPlayerContent.h"
#include "Packages/ZuvoProvider/CommonProvider.h"
#include "Support/VirtualTimeTest.h"

#include <gtest/gtest.h>

#include <deque>

namespace zuvo::test {

using Log = std::vector<std::string>;

/// A provider whose answers the test gives, in any order, once per request.
class ManualProvider final : public Provider {
public:
    explicit ManualProvider(std::string name) : name_(std::move(name)) {}

    void retrieveContent(std::function<void(ProviderResult)> completion) const override {
        pending_.push_back(std::move(completion));
    }
    std::string description() const override { return "ManualProvider(" + name_ + ")"; }

    // Answers the oldest request still waiting. At least one must be pending, since an empty queue
    // has no front.
    void answer(ProviderResult result) const {
        auto completion = std::move(pending_.front());
        // Removed before the call, so a completion that requests content again or reads
        // pendingCount finds the queue up to date.
        pending_.pop_front();
        completion(std::move(result));
    }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    std::string name_;
    mutable std::deque<std::function<void(ProviderResult)>> pending_;
};

inline PlayerContentPtr content(const char* url) {
    // The parsed URL is dereferenced unchecked, so `url` must be one that Url::fromString accepts.
    return std::make_shared<CommonPlayerContent>(ContentType::autoType(*Url::fromString(url)),
                                                 std::vector<PlayerStatisticRecordPtr>{},
                                                 std::vector<PlayerSubtitleRecordPtr>{});
}

/// A facade over scripted engines on the virtual clock; `states` lists every published state.
class ZuvoPlayerTest : public VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        make(ZuvoPlayerSettings(true));
    }
    void make(ZuvoPlayerSettings settings) {
        // The old subscription goes first, before the log is emptied and the player replaced.
        handles = CancellableSet();
        states.clear();
        player = ZuvoPlayer::create(settings, PlayerLocale::eng, factory.function());
        player->state().sink([this](const PlayerState& s) { states.push_back(s.description()); }).store(handles);
    }
    /// Loads `url` through a common provider with autoplay and brings its engine to `playing`.
    std::shared_ptr<ScriptedTech> playing(const char* url) {
        // The engine is fetched right after this call with no clock step, so it must exist once
        // loadProvider returns.
        player->loadProvider(std::make_shared<CommonProvider>(content(url)), PlayerTimeouts(1, 2), true, 0);
        auto tech = factory.lastTech();
        tech->report(TechState::ready(60.0));
        tech->report(TechState::playing());
        // Startup commands are dropped, so a test sees only what follows.
        tech->calls.clear();
        return tech;
    }

    ScriptedFactory factory;
    std::shared_ptr<ZuvoPlayer> player;
    CancellableSet handles;
    Log states;
};

}  // namespace zuvo::test
