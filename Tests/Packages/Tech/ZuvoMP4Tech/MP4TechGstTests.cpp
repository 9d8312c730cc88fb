/*
 * Checks both engines against real files and deliberately bad answers from a local HTTP server, in
 * real time. A test loads a path and then waits, with a limit in seconds, for a report to turn up
 * in the recording delegate. The waits search everything recorded so far, so a test that loads
 * more than once clears the states in between. Good files have to complete or loop on, and broken
 * ones have to end in an asset status error instead of completing.
 */
#include "Packages/Tech/ZuvoTech/Support/FileEngineTest.h"
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "Platform/Media/GstMediaTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zuvo {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Contains;

/// Real playback of the sample files through the engines, served over local HTTP.
class MP4TechGstTests : public media::test::GstMediaTest {
protected:
    /// Loads `path` below the server's root ("/media/mp4/short.mp4").
    template <class Engine>
    std::shared_ptr<Engine> load(const std::string& path) {
        auto engine = Engine::create();
        // Set before the load starts, so that no report of it is missed.
        engine->setDelegate(delegate);
        engine->load(*Url::fromString(server->url(path)));
        return engine;
    }

    // True once any state recorded since the last clear matches, even if the engine has moved on
    // since. A state that lasts a moment is therefore not missed, but one left over from an
    // earlier load matches too.
    bool reached(const std::function<bool(const TechState&)>& match, double seconds) {
        return waitFor([&] { return std::any_of(delegate->states.begin(), delegate->states.end(), match); }, seconds);
    }
    bool reachedReady(double seconds = 10) {
        return reached([](const TechState& s) { return s.is<TechState::Ready>(); }, seconds);
    }
    bool reachedError(double seconds = 10) {
        return reached([](const TechState& s) { return s.isError(); }, seconds);
    }
    // There is no default limit, since the time needed depends on how much of the file is left to
    // play.
    bool reachedCompleted(double seconds) {
        return reached([](const TechState& s) { return s.is<TechState::Completed>(); }, seconds);
    }

    /// The first bytes of a sample file.
    static std::string head(const std::string& path, std::size_t bytes) {
        std::ifstream file(zuvo::test::samplePath(path), std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Asking for more bytes than the file has gives the whole file, and a file that cannot be
        // opened gives an empty string.
        return data.substr(0, bytes);
    }

    std::shared_ptr<test::RecordingTechDelegate> delegate = std::make_shared<test::RecordingTechDelegate>();
};

TEST_F(MP4TechGstTests, FilesPlayToCompleted) {
    struct Case {
        const char* path;
        double duration;  // whole seconds
        // Where playback starts, so that just the last two or three seconds of a file have to be
        // sat through.
        double from;
    };
    for (auto c : {Case{"/media/mp4/short.mp4", 10, 7}, Case{"/media/mp4/fraction.mp4", 5, 3}}) {
        SCOPED_TRACE(c.path);
        // Without this the ready and completed states of the first file would end the waits for
        // the second at once.
        delegate->states.clear();
        auto engine = load<ZuvoMP4Tech>(c.path);
        ASSERT_TRUE(reachedReady());
        EXPECT_EQ(engine->duration(), c.duration);
        // Empty until the completion is called, which keeps an unanswered seek apart from one
        // answered with false.
        std::optional<bool> seeked;
        engine->seek(c.from, [&](bool f) { seeked = f; });
        ASSERT_TRUE(waitFor([&] { return seeked.has_value(); }));
        EXPECT_TRUE(*seeked);
        engine->play();
        // The limit is what is left to play plus three seconds of slack: 10 - 7 + 3 = 6 for the
        // first file and 5 - 3 + 3 = 5 for the second.
        ASSERT_TRUE(reachedCompleted(c.duration - c.from + 3)) << "states: " << testing::PrintToString(delegate->stateTexts());
        EXPECT_EQ(delegate->times.back(), c.duration);
        EXPECT_GT(engine->cache().value(), c.duration - 1);
        // Counted before and after another 0.3 seconds, so that a completed state reported late
        // would show.
        auto completions = std::count(delegate->states.begin(), delegate->states.end(), TechState::completed());
        runFor(0.3);
        EXPECT_EQ(std::count(delegate->states.begin(), delegate->states.end(), TechState::completed()), completions)
            << "nothing after the end";
    }
}

TEST_F(MP4TechGstTests, TheFileQualityIsThePictureSize) {
    auto engine = load<ZuvoMP4Tech>("/media/mp4/short.mp4");
    // Waits for the list itself, which is a report of its own and not tied to any state.
    ASSERT_TRUE(waitFor([&] { return !delegate->qualities.empty(); }));
    ASSERT_EQ(delegate->qualities[0].size(), 1u);
    EXPECT_EQ(delegate->qualities[0][0]->resolution(), (Size{320, 180}));
}

TEST_F(MP4TechGstTests, TheLoopingEnginePlaysOnWithoutCompleting) {
    auto engine = load<ZuvoMP4LoopTech>("/media/mp4/loop.mp4");
    ASSERT_TRUE(reachedReady());
    EXPECT_EQ(engine->duration(), 2);
    engine->play();
    // Two loops of a two second file take about four seconds, so the limit of eight leaves room
    // for a slow start.
    ASSERT_TRUE(waitFor([&] { return engine->looper()->loopCount() >= 2; }, 8));
    // Gives a wrong completed state after the loop point time to arrive before the list is
    // checked.
    runFor(0.5);
    EXPECT_THAT(delegate->stateTexts(), Not(Contains("completed")));
    EXPECT_TRUE(engine->state().is<TechState::Playing>()) << testing::PrintToString(delegate->stateTexts());
    EXPECT_NEAR(engine->cache().value(), 2, 0.05) << "the whole video track";
    // The position may run slightly past the end but must not add up over the loops: after two
    // loops and half a second a running total would be near 4.5.
    EXPECT_LT(engine->currentTime(), 2.05);
    // Finds the first pair in which the later time is smaller than the earlier one. Reaching the
    // end of the list would mean that the time never went back.
    auto wrap = std::adjacent_find(delegate->times.begin(), delegate->times.end(), std::greater<>());
    EXPECT_NE(wrap, delegate->times.end()) << "the reported time starts over";
}

TEST_F(MP4TechGstTests, TheLoopingEngineRefusesAFileOfThreeHundredSecondsOrMore) {
    // The length comes from a real file here, so the refusal also depends on the duration being
    // read correctly.
    auto engine = load<ZuvoMP4LoopTech>("/media/mp4/long.mp4");
    ASSERT_TRUE(reachedError());
    EXPECT_EQ(engine->state().description(), "error(TechError.loopDuration)");
}

TEST_F(MP4TechGstTests, BadFilesEndInAnAssetStatusError) {
    using Answer = zuvo::test::HttpTestServer::Answer;
    // The answer claims to be a video but holds plain letters, so the error has to come from
    // looking at the data and not from the content type.
    server->answer("/bad/notmedia.mp4", Answer::ok(std::string(4096, 'x'), "video/mp4"));
    auto size = std::filesystem::file_size(zuvo::test::samplePath("mp4/fraction.mp4"));
    // Built from the whole file and then truncated to half, so it has to fail as a broken
    // transfer. The next test serves half of the file as a complete answer, which fails in another
    // way.
    server->answer("/bad/cut.mp4", Answer::ok(head("mp4/fraction.mp4", size), "video/mp4").truncated(size / 2));
    struct Case {
        const char* path;
        const char* reason;
        const char* loopReason;  // the looping engine refuses what it cannot play before playing it
    };
    for (auto c : {Case{"/media/mp4/missing.mp4", "HTTP 404", "HTTP 404"},
                   Case{"/bad/notmedia.mp4", "text file", "text file"},
                   Case{"/bad/cut.mp4", "ended before its whole body", "ended before its whole body"}}) {
        for (bool loop : {false, true}) {
            SCOPED_TRACE(std::string(c.path) + (loop ? " looping" : ""));
            // The error of the previous round would otherwise satisfy reachedError before this
            // load has done anything.
            delegate->states.clear();
            // Held as the common base, so that one set of checks serves both engines.
            std::shared_ptr<Tech> engine;
            if (loop) {
                engine = load<ZuvoMP4LoopTech>(c.path);
            } else {
                engine = load<ZuvoMP4Tech>(c.path);
            }
            ASSERT_TRUE(reachedError()) << testing::PrintToString(delegate->stateTexts());
            // An ASSERT, because the next check dereferences the error inside the state and that
            // exists in an error state alone.
            ASSERT_EQ(engine->state().description(), "error(TechError.assetStatus)");
            EXPECT_THAT(engine->state().get<TechState::Error>()->error.localizedDescription(),
                        HasSubstr(loop ? c.loopReason : c.reason));
            engine->play();
            runFor(0.2);
            EXPECT_TRUE(engine->state().isError()) << "an engine in error does not play";
        }
    }
}

TEST_F(MP4TechGstTests, AFileWhoseAnswerEndsHalfWayFailsWhereItsDataEndsInsteadOfCompleting) {
    auto size = std::filesystem::file_size(zuvo::test::samplePath("mp4/fraction.mp4"));
    // The answer is complete as far as HTTP goes, but it holds half of the file. The load
    // therefore reaches ready, and the missing data shows during playback.
    server->answer("/bad/truncated.mp4",
                   zuvo::test::HttpTestServer::Answer::ok(head("mp4/fraction.mp4", size / 2), "video/mp4"));
    auto engine = load<ZuvoMP4Tech>("/bad/truncated.mp4");
    ASSERT_TRUE(reachedReady());
    engine->play();
    ASSERT_TRUE(reachedError(8)) << testing::PrintToString(delegate->stateTexts());
    EXPECT_EQ(engine->state().description(), "error(TechError.assetStatus)");
    EXPECT_THAT(engine->state().get<TechState::Error>()->error.localizedDescription(), HasSubstr("data ends early"));
    EXPECT_THAT(delegate->stateTexts(), Not(Contains("completed")));
    ASSERT_FALSE(delegate->times.empty());
    // The file lasts five whole seconds, so a last time below 4 shows that playback ended well
    // before the regular end.
    EXPECT_LT(delegate->times.back(), 4) << "playback stopped where the data ended";
}

TEST_F(MP4TechGstTests, AStalledTransferCanBeLeftAtOnceAndFailsAtItsTimeOut) {
    auto size = std::filesystem::file_size(zuvo::test::samplePath("mp4/fraction.mp4"));
    server->answer("/bad/stall.mp4",
                   zuvo::test::HttpTestServer::Answer::ok(head("mp4/fraction.mp4", size), "video/mp4").stalled(size / 2));
    // An engine released during the stall goes at once and reports nothing more.
    {
        auto engine = load<ZuvoMP4Tech>("/bad/stall.mp4");
        // Gives the load a second to run into the stall, so that the release happens in the middle
        // of a waiting transfer.
        runFor(1);
        // Just the release is timed. A release that waited for the transfer to time out would go
        // far over the half second.
        auto start = std::chrono::steady_clock::now();
        engine.reset();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    }
    // Counted after the release; the further 0.3 seconds may not add a report from the engine that
    // is gone.
    auto reported = delegate->states.size();
    runFor(0.3);
    EXPECT_EQ(delegate->states.size(), reported);
    // One left alone fails when the transfer times out.
    delegate->states.clear();
    auto engine = load<ZuvoMP4Tech>("/bad/stall.mp4");
    // The limit has to be longer than the time out of the transfer itself, or the test would give
    // up before the engine does.
    ASSERT_TRUE(reachedError(25)) << testing::PrintToString(delegate->stateTexts());
    EXPECT_EQ(engine->state().description(), "error(TechError.assetStatus)");
}

}  // namespace
}  // namespace zuvo
