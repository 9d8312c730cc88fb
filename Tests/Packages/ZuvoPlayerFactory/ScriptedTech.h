/*
 * Stands in for a playback engine and its picture-in-picture controller, with the test playing the
 * engine's part. Commands from the player are written to `calls` and have no playback effect;
 * states and qualities travel the other way when the test calls `report` or `reportQualities`,
 * which pass them to the delegate. A seek stays open until `finishSeek`, which lets a test look at
 * the player in between.
 */
#pragma once

#include "Packages/Tech/ZuvoTech/CommonTechQuality.h"
#include "Packages/Tech/ZuvoTech/Tech.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"

#include <deque>
#include <string>
#include <vector>

namespace zuvo::test {

/// A picture-in-picture controller whose flags the test sets.
class ScriptedPipController final : public TechPipController {
public:
    ValueSubject<bool> _isActive{false};
    Value<bool> isPossible() const override { return Value<bool>::constant(true); }
    Value<bool> isActive() const override { return _isActive.wrappedValue(); }
    Value<bool> isSuspended() const override { return Value<bool>::constant(false); }
    void start() override { _isActive.send(true); }
    void stop() override { _isActive.send(false); }
};

/// An engine the test scripts: it records every command ("play", "play didBecomeActive",
/// "pause", "seek 30", "select <id>", ...), keeps seek completions until the test finishes
/// them, and reports the states the test names to its delegate.
class ScriptedTech final : public Tech {
public:
    std::vector<std::string> calls;
    std::deque<std::function<void(bool)>> pendingSeeks;
    ValueSubject<double> _cache{0.0};
    std::shared_ptr<ScriptedPipController> pip = std::make_shared<ScriptedPipController>();
    TechState currentState = TechState::uninitialized();
    // Independent of the duration inside a reported `ready` state: `report` does not update it, so
    // a test that needs both has to set both.
    double engineDuration = 0;
    double engineTime = 0;
    float engineVolume = 1;
    TechPlaybackRate rate = TechPlaybackRate::normal;
    TechQualityPtr selected;
    std::vector<TechQualityPtr> offered;

    /// Sets the state and tells the delegate.
    void report(const TechState& state) {
        // Stored before the delegate is told, so a delegate that reads `state()` during the
        // callback sees the new state. With no delegate left, storing is all that happens.
        currentState = state;
        if (auto target = delegate()) target->didChangeState(state);
    }
    void reportQualities(std::vector<TechQualityPtr> qualities) {
        offered = std::move(qualities);
        if (auto target = delegate()) target->didChangeQualities(offered);
    }
    /// Completes the oldest seek in flight.
    void finishSeek(bool result = true) {
        // Needs at least one pending seek, since `front()` on an empty deque is undefined. The
        // completion is taken out of the queue before it runs, so it may start another seek, which
        // then joins at the back.
        auto completion = std::move(pendingSeeks.front());
        pendingSeeks.pop_front();
        if (completion) completion(result);
    }

    std::shared_ptr<TechPipController> pipController() override { return pip; }
    TechState state() const override { return currentState; }
    double duration() const override { return engineDuration; }
    double currentTime() const override { return engineTime; }
    Value<double> cache() const override { return _cache.wrappedValue(); }
    float volume() const override { return engineVolume; }
    void setVolume(float volume) override {
        engineVolume = volume;
        calls.push_back("volume " + number(volume));
    }
    TechPlaybackRate playbackRate() const override { return rate; }
    void setPlaybackRate(TechPlaybackRate value) override {
        rate = value;
        calls.push_back("rate " + number(value.rawValue()));
    }
    std::shared_ptr<TechDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TechDelegate> delegate) override { delegate_ = std::move(delegate); }
    TechQualityPtr quality() const override { return selected; }
    std::vector<TechQualityPtr> qualities() const override { return offered; }

    void play(std::optional<TechPlayingContext> context) override {
        // The text depends on whether a context is present, not on which one it is.
        calls.push_back(context ? "play didBecomeActive" : "play");
    }
    void pause() override { calls.push_back("pause"); }
    void stop() override { calls.push_back("stop"); }
    void seek(double to, std::function<void(bool)> completion) override {
        calls.push_back("seek " + number(to));
        pendingSeeks.push_back(std::move(completion));
    }
    void end() override { calls.push_back("end"); }
    std::optional<TechError> select(const TechQualityPtr& quality) override {
        calls.push_back("select " + quality->id());
        // Takes effect at once and reports success as nullopt; the delegate is not told, so a test
        // must send the quality change itself.
        selected = quality;
        return std::nullopt;
    }

    static std::string number(double value) {
        // `std::to_string` writes six decimals, so 30 starts as 30.000000, loses its zeros down to
        // the point, then the point: 30. For 0.5 the result is 0.5, and for 100 the point protects
        // the zeros before it. Values below the sixth decimal are lost.
        auto text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

private:
    std::weak_ptr<TechDelegate> delegate_;
};

// Makes a new object on each call, so two qualities with the same id are equal by id but not by
// pointer.
inline TechQualityPtr quality(std::string id, std::int64_t bandwidth = 0) {
    return std::make_shared<CommonTechQuality>(std::move(id), Size{0, 0}, bandwidth);
}

}  // namespace zuvo::test
