#pragma once

#include "Core/ZuvoLogger/Logger.h"
#include "Core/ZuvoLogger/ZuvoLogger.h"
#include "Packages/Tech/ZuvoTech/Support/RecordingTechDelegate.h"
#include "Platform/Media/MediaBackend.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Support/VirtualTimeTest.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zuvo::test {

/// Keeps "<module> <level> <key> <arguments>" for every line of one module.
class EngineLog final : public LogDestination {
public:
    explicit EngineLog(std::string module) : LogDestination("%p", LogLevel::trace), module_(std::move(module)) {}

    std::string localize(const std::string& message, const std::vector<std::string>& params) const override {
        std::lock_guard lock(mutex_);
        std::string text = message;
        for (const auto& p : params) text += " " + p;
        pending_.push_back(text);
        return message;
    }
    void process(const std::string& module, LogLevel level) override {
        std::lock_guard lock(mutex_);
        if (module == module_ && !pending_.empty()) lines_.push_back(std::string(levelName(level)) + " " + pending_.back());
        pending_.clear();
    }

    /// The lines so far, once the logger has written everything queued.
    std::vector<std::string> lines() const {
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
        Logger::removeDestination(log);
        VirtualTimeTest::TearDown();
        media::MediaBackend::install(nullptr);
        sim.reset();
    }

    static Url url(const std::string& text) { return *Url::fromString(text); }

    std::shared_ptr<media::SimulatedBackend> sim;
    std::shared_ptr<RecordingTechDelegate> delegate = std::make_shared<RecordingTechDelegate>();
    std::shared_ptr<EngineLog> log;
};

/// The fixture of one file engine type: a fresh engine reporting to `delegate` for each test
/// (and for each case of a table, through `renewEngine`), and the file at `fileUrl` that the
/// simulated backend plays with a picture of `width` x `height`.
template <class Engine>
class FileEngineTest : public SimulatedTechTest {
protected:
    FileEngineTest(std::string module, std::string fileUrl, double width = 640, double height = 360)
        : SimulatedTechTest(std::move(module)), fileUrl(std::move(fileUrl)), width_(width), height_(height) {}

    void SetUp() override {
        SimulatedTechTest::SetUp();
        renewEngine();
    }
    void TearDown() override {
        engine.reset();
        runUntilIdle();
        SimulatedTechTest::TearDown();
    }

    void renewEngine() {
        engine = Engine::create();
        engine->setDelegate(delegate);
    }
    media::SimulatedPlayer& player() { return *sim->backendOf(*engine->player()); }

    /// Loads a playable file of `seconds`; its item is then made ready as a player would.
    void load(double seconds) {
        sim->script(fileUrl, media::SimulatedBackend::playableDescription(seconds, width_, height_));
        engine->load(url(fileUrl));
        runUntilIdle();
        player().makeItemReady(seconds);
        runUntilIdle();
    }
    /// `load`, then forgets what the delegate heard and the player was told so far.
    void loadReady(double seconds) {
        load(seconds);
        forget();
    }
    void loadAndPlay(double seconds) {
        loadReady(seconds);
        engine->play();
        runUntilIdle();
        forget();
    }
    void forget() {
        delegate->states.clear();
        delegate->times.clear();
        player().clearCalls();
    }

    /// Each way a pause meets a player that is just starting: given in the first `playing`
    /// report, on the turn after it, or as a stall ends before the pause had its turn (a pipeline
    /// reaching its playing state just then). Each case loads a fresh engine with `load`, lets
    /// five seconds pass, and expects the engine paused and its player standing still.
    void expectPausesKeptWhileThePlayerStarts(const std::function<void()>& load) {
        const char* const cases[] = {"in the first playing report", "on the turn after it", "as a stall ends"};
        for (int i = 0; i < 3; ++i) {
            renewEngine();
            load();
            if (i < 2) {
                pauseAtTheFirstPlayingReport(i == 1);
            } else {
                pauseWhileAStallEnds();
            }
            advance(5);
            EXPECT_EQ(engine->state().description(), "paused") << cases[i];
            EXPECT_EQ(delegate->stateTexts().back(), "paused") << cases[i];
            EXPECT_EQ(player().rate(), 0) << cases[i];
            EXPECT_LT(engine->currentTime(), 0.5) << cases[i];
        }
    }

    const std::string fileUrl;
    std::shared_ptr<Engine> engine;

private:
    void pauseAtTheFirstPlayingReport(bool nextTurn) {
        bool paused = false;
        delegate->onState = [&](const TechState& s) {
            if (paused || !s.is<TechState::Playing>()) return;
            paused = true;
            if (nextTurn) {
                dispatch::mainQueue().async([this] { engine->pause(); });
            } else {
                engine->pause();
            }
        };
        engine->play();
        runUntilIdle();
        delegate->onState = nullptr;
        EXPECT_TRUE(paused) << "no playing reported";
    }
    void pauseWhileAStallEnds() {
        player().setStalled(true);
        engine->play();
        runUntilIdle();
        engine->pause();
        player().setStalled(false);
        runUntilIdle();
    }

    double width_;
    double height_;
};

}  // namespace zuvo::test
