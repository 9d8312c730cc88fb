/*
 * Records what an engine reports and provides the fixtures that run it over simulated media and
 * virtual time. The delegate stores reports as they arrive, while the log destination builds each
 * line from two calls of the logger, first localize and then process. Set-up goes from the outside
 * in, with clock, backend and log before the engine, and tear-down releases the engine first so
 * that its last work still finds them in place. Recordings stay until a test clears them, even
 * when the engine is replaced.
 */
#pragma once

#include "Core/ZuvoLogger/Logger.h"
#include "Core/ZuvoLogger/ZuvoLogger.h"
#include "Packages/Tech/ZuvoTech/TechDelegate.h"
#include "Platform/Media/MediaBackend.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Support/VirtualTimeTest.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zuvo::test {

/// Keeps everything an engine tells its delegate, in order.
class RecordingTechDelegate final : public TechDelegate {
public:
    // A state goes into two lists: `states` for typed checks, and `events` for its place among
    // times and quality changes.
    void didChangeState(const TechState& state) override {
        states.push_back(state);
        events.push_back("state " + state.description());
    }
    void didChangeTime(double time) override {
        times.push_back(time);
        // std::to_string writes six decimals, so a time of 1 reads "time 1.000000" in `events`.
        events.push_back("time " + std::to_string(time));
    }
    void didChangePlaybackType(TechPlayableType) override { events.push_back("playbackType"); }
    // Kept in a list of its own, as the quality lists are, so `events` does not tell where a
    // volume change fell among the states.
    void didChangeVolume(float volume) override { volumes.push_back(volume); }
    void didChangeQuality(const TechQualityPtr&) override { events.push_back("quality"); }
    void didChangeQualities(const std::vector<TechQualityPtr>& list) override { qualities.push_back(list); }

    /// The descriptions of the reported states; "loading" without its quality's random id.
    std::vector<std::string> stateTexts() const {
        std::vector<std::string> texts;
        for (const auto& s : states) texts.push_back(s.is<TechState::Loading>() ? "loading" : s.description());
        return texts;
    }

    std::vector<TechState> states;
    std::vector<double> times;
    std::vector<float> volumes;
    std::vector<std::vector<TechQualityPtr>> qualities;
    std::vector<std::string> events;
};

/// Keeps "<module> <level> <key> <arguments>" for every line of one module.
class EngineLog final : public LogDestination {
public:
    explicit EngineLog(std::string module) : LogDestination("%p", LogLevel::trace), module_(std::move(module)) {}

    // Neither level nor module is known here, so the text waits in pending_ for process. The key
    // and its parameters are joined by spaces: "ZuvoTech.download.error" with "not media" becomes
    // "ZuvoTech.download.error not media". The message is returned unchanged.
    std::string localize(const std::string& message, const std::vector<std::string>& params) const override {
        std::lock_guard lock(mutex_);
        std::string text = message;
        for (const auto& p : params) text += " " + p;
        pending_.push_back(text);
        return message;
    }
    void process(const std::string& module, LogLevel level) override {
        std::lock_guard lock(mutex_);
        // Takes the newest pending text, which relies on localize having run for this same line
        // just before.
        if (module == module_ && !pending_.empty()) lines_.push_back(std::string(levelName(level)) + " " + pending_.back());
        // Cleared for other modules too, or their text would be left over and could be taken for
        // part of this module's next line.
        pending_.clear();
    }

    /// The lines so far, once the logger has written everything queued.
    std::vector<std::string> lines() const {
        // Drained before the lock is taken: localize and process need the same mutex, so waiting
        // for the logger while holding it would block both sides.
        ZuvoLogger::global().drain();
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    static const char* levelName(LogLevel level) {
        switch (level) {
        case LogLevel::error: return "error";
        case LogLevel::warning: return "warning";
        case LogLevel::info: return "info";
        case LogLevel::debug: return "debug";
        default: return "other";
        }
    }

    std::string module_;
    // Guards pending_ and lines_, which the logger writes while a test may be reading. It is
    // mutable, like pending_, because localize and lines are const.
    mutable std::mutex mutex_;
    mutable std::vector<std::string> pending_;
    std::vector<std::string> lines_;
};

/// Virtual time, the simulated media backend, a recording delegate and the engine's log.
class SimulatedTechTest : public VirtualTimeTest {
protected:
    explicit SimulatedTechTest(std::string module) : log(std::make_shared<EngineLog>(std::move(module))) {}

    void SetUp() override {
        VirtualTimeTest::SetUp();
        sim = media::SimulatedBackend::install();
        Logger::addDestination(log);
    }
    void TearDown() override {
        // The logger is shared by all tests of the process; a destination left behind would go on
        // collecting the lines of later tests.
        Logger::removeDestination(log);
        VirtualTimeTest::TearDown();
        media::MediaBackend::install(nullptr);
        sim.reset();
    }

    // The text must be a valid url, as the result of parsing is dereferenced directly.
    static Url url(const std::string& text) { return *Url::fromString(text); }

    std::shared_ptr<media::SimulatedBackend> sim;
    std::shared_ptr<RecordingTechDelegate> delegate = std::make_shared<RecordingTechDelegate>();
    std::shared_ptr<EngineLog> log;
};

/// The fixture of one engine type: a fresh engine reporting to `delegate` for each test (and
/// for each case of a table, through `renewEngine`).
template <class Engine>
class FileEngineTest : public SimulatedTechTest {
protected:
    using SimulatedTechTest::SimulatedTechTest;

    void SetUp() override {
        // The base goes first, because creating an engine needs the simulated backend in place.
        SimulatedTechTest::SetUp();
        renewEngine();
    }
    void TearDown() override {
        engine.reset();
        // Work queued by the release runs here, while the backend, the virtual clock and the log
        // still exist.
        runUntilIdle();
        SimulatedTechTest::TearDown();
    }

    void renewEngine() {
        // The new engine is created before the assignment lets go of the old one. The delegate and
        // its recordings carry over, so a table has to clear what it compares.
        engine = Engine::create();
        engine->setDelegate(delegate);
    }
    // Looked up on each call, so it follows renewEngine(). It needs a live engine and must not be
    // used after engine.reset().
    media::SimulatedPlayer& player() { return *sim->backendOf(*engine->player()); }

    std::shared_ptr<Engine> engine;
};

}  // namespace zuvo::test
