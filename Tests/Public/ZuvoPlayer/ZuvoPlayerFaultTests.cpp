// The content service failing in every way a server can, against a real player: the provider
// over local HTTP, the MP4 engine on GStreamer. Each fault ends in the provider error state, no
// engine is made for it, and the next load with a sound answer plays. docs/FAULTS.md lists
// these rows.
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "Packages/ZuvoProvider/ProviderTestSupport.h"
#include "Packages/ZuvoProvider/ZuvoProvider.h"
#include "Platform/Media/GstMediaTest.h"
#include "Platform/Net/NetError.h"
#include "Public/ZuvoPlayer/ZuvoPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zuvo {
namespace {

using Answer = test::HttpTestServer::Answer;

/// Passes a provider's answers on, writing down each failure as "case" or "native code".
class RecordingProvider final : public Provider {
public:
    // The failure list is shared with the fixture, so the test can read it whatever becomes of
    // this wrapper.
    RecordingProvider(ProviderPtr inner, std::shared_ptr<std::vector<std::string>> failures)
        : inner_(std::move(inner)), failures_(std::move(failures)) {}

    void retrieveContent(std::function<void(ProviderResult)> completion) const override {
        inner_->retrieveContent(recording(std::move(completion)));
    }
    void retrieveContentWithin(double seconds, std::function<void(ProviderResult)> completion) const override {
        inner_->retrieveContentWithin(seconds, recording(std::move(completion)));
    }
    std::string description() const override { return inner_->description(); }

private:
    // The returned closure holds the list itself and not `this`, so an answer arriving after the
    // wrapper is gone can still be recorded. The failure is written down before `completion` runs,
    // so the entry is there by the time the player shows its error state. The result is moved only
    // after its error has been read.
    std::function<void(ProviderResult)> recording(std::function<void(ProviderResult)> completion) const {
        return [failures = failures_, completion = std::move(completion)](ProviderResult result) {
            if (result.isFailure()) failures->push_back(describe(result.error()));
            completion(std::move(result));
        };
    }
    // A provider's own error gives its case name, such as "casting". A native one gives "native "
    // and the network case, such as "native timedOut", or "native ?" when the wrapped error is not
    // a NetError.
    static std::string describe(const ProviderError& error) {
        auto native = error.get<ProviderError::Native>();
        if (!native) return error.caseName();
        auto net = std::dynamic_pointer_cast<const net::NetError>(native->error);
        return "native " + (net ? net->caseName() : std::string("?"));
    }

    ProviderPtr inner_;
    std::shared_ptr<std::vector<std::string>> failures_;
};

// One row of a fault table. `name` is both the last part of the served path and the trace label,
// and `providerError` is the exact text `describe` must produce.
struct Fault {
    const char* name;
    Answer answer;
    const char* providerError;
};

class ContentServiceFaults : public media::test::GstMediaTest {
protected:
    void SetUp() override {
        media::test::GstMediaTest::SetUp();
        // A skip in the base only leaves the base's own SetUp, so it has to be checked again here
        // before the server and the player are used. TearDown still runs after a skip and copes
        // with a null player.
        if (IsSkipped()) return;
        player = ZuvoPlayer::create(ZuvoPlayerSettings(false), PlayerLocale::eng,
                                    [this](const ContentType& with, const PlayerTimeouts&, double from, bool autostart,
                                           const std::optional<PlayerPreferredQuality>&) {
                                        // Logged before an engine is built, so an empty `made`
                                        // shows that the factory was not even asked.
                                        made.push_back(with.description());
                                        auto tech = ZuvoMP4Tech::create();
                                        // Content that gets this far must hold the Mp4 case, as
                                        // its URL is read straight from it.
                                        tech->load(with.get<ContentType::Mp4>()->url);
                                        return ContentPlayerResult::success(ContentPlayer::create(
                                            tech, ui::Layer::create(), ContentPlayer::Autoplay{from, autostart}));
                                    });
        player->state().sink([this](const PlayerState& s) { states.push_back(s.description()); }).store(handles);
        // The sound answer that every test returns to after a fault, registered once for the whole
        // fixture.
        server->answer("/play/opt/good", Answer::json(test::contentJson(server->url("/media/mp4/short.mp4"))));
    }

    void TearDown() override {
        // The player's engine is stopped on the main queue, which the base tears down.
        handles.removeAll();
        // The subscriptions are already gone, so whatever state the player reports while shutting
        // down is not logged.
        player.reset();
        media::test::GstMediaTest::TearDown();
    }

    // Two limits apply to one request. `idleTimeout` is in seconds and belongs to the network
    // session, while `timeouts` is in milliseconds and belongs to the player. With the defaults
    // the session gives up after 0.5 s, well before the player's 5 s. Autoplay is on, so a sound
    // answer runs through to "playing" without a command.
    void load(const std::string& hash, double idleTimeout = 0.5, PlayerTimeouts timeouts = PlayerTimeouts(5000, 3000)) {
        net::SessionConfiguration configuration;
        configuration.timeoutIntervalForRequest = idleTimeout;
        auto provider = std::make_shared<ZuvoProvider>(hash, configuration, server->url("/play/opt/"));
        player->loadProvider(std::make_shared<RecordingProvider>(provider, failures), timeouts, true, 0);
    }
    // Searches the whole log, not just the current state, so a state that was passed quickly still
    // counts. An entry left from an earlier load would match too, which is why the tests clear
    // `states` for each fault.
    bool stateReached(const std::string& state, double seconds = 10) {
        return waitFor([&] { return std::find(states.begin(), states.end(), state) != states.end(); }, seconds);
    }

    std::shared_ptr<ZuvoPlayer> player;
    CancellableSet handles;
    std::vector<std::string> states, made;
    std::shared_ptr<std::vector<std::string>> failures = std::make_shared<std::vector<std::string>>();
};

TEST_F(ContentServiceFaults, EachFaultEndsInTheProviderErrorAndTheNextLoadPlays) {
    const std::string json = test::contentJson("http://cdn.test/a.mp4");
    // A body that arrives whole but is not the expected JSON fails as "casting", whatever its HTTP
    // status. Trouble in the transfer itself fails as "native". The same half of the JSON shows
    // both: sent as a complete body it is a casting error, cut off in mid-transfer it is a lost
    // connection.
    const Fault faults[] = {
        {"not-found", Answer::status(404, "<html>Not Found</html>"), "casting"},
        {"server-error", Answer::status(500, "{\"error\": \"internal\"}"), "casting"},
        {"garbage", Answer::ok("\x89PNG\r\n\x1a\n\xff\xfe binary", "application/json"), "casting"},
        {"truncated-json", Answer::json(json.substr(0, json.size() / 2)), "casting"},
        {"cut-mid-body", Answer::json(json).truncated(json.size() / 2), "native networkConnectionLost"},
        {"slow", Answer::json(json).delayed(5), "native timedOut"},
        {"redirect-loop", Answer::redirect("/play/opt/redirect-loop"), "native httpTooManyRedirects"},
        {"reset", Answer::closeWithoutAnswer(), "native networkConnectionLost"},
        {"runaway", Answer::endless(std::string(1 << 16, ' ')), "native dataLengthExceedsMaximum"},
    };
    for (const auto& fault : faults) server->answer(std::string("/play/opt/") + fault.name, fault.answer);
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        states.clear();
        failures->clear();
        load(fault.name);
        ASSERT_TRUE(stateReached("error(PlayerError.provider)", 5)) << ::testing::PrintToString(states);
        // Comparing the whole list also requires exactly one recorded failure for each load.
        EXPECT_EQ(*failures, std::vector<std::string>{fault.providerError});
        EXPECT_TRUE(made.empty()) << "no engine is made for a failed answer";

        // The player still obeys: a sound answer plays (given time: once, on a machine loaded
        // far past its cores, the file's first preroll took over ten seconds).
        load("good");
        ASSERT_TRUE(stateReached("playing", 30)) << ::testing::PrintToString(states);
        EXPECT_EQ(made.size(), 1u);
        player->pause();
        EXPECT_TRUE(waitFor([&] { return player->state().value().is<PlayerState::Paused>(); }, 5)) << ::testing::PrintToString(states);
        // Emptied for the next row, whose check that no engine was made would otherwise see this
        // one.
        made.clear();
    }
}

TEST_F(ContentServiceFaults, AnAnswerNotInWithinTheTimeThePlayerWasGivenFailsAsATimeOut) {
    // The player gives the provider 1.5 s; the session's own idle time-out (60 s) never fires,
    // as a trickle keeps it from ever firing at all.
    const Fault faults[] = {
        {"trickling", Answer::endless(" ", 0.1), "native timedOut"},
        {"silent", Answer::json(test::contentJson("http://cdn.test/a.mp4")).delayed(30), "native timedOut"},
    };
    for (const auto& fault : faults) server->answer(std::string("/play/opt/") + fault.name, fault.answer);
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        states.clear();
        failures->clear();
        double asked = loop->now();
        // The 60 s session limit and the 30 s delay of the silent answer both lie far beyond the
        // player's 1.5 s, so only the player's limit can end the request inside the 10 s wait.
        load(fault.name, 60, PlayerTimeouts(1500, 3000));
        ASSERT_TRUE(stateReached("error(PlayerError.provider)", 10)) << ::testing::PrintToString(states);
        // The bound is 1.4 and not 1.5 to leave a little room for timer rounding.
        EXPECT_GE(loop->now() - asked, 1.4) << "failed before the given time had passed";
        EXPECT_EQ(*failures, std::vector<std::string>{fault.providerError});
        EXPECT_TRUE(made.empty());
        load("good");
        ASSERT_TRUE(stateReached("playing", 30)) << ::testing::PrintToString(states);
        made.clear();
    }
}

}  // namespace
}  // namespace zuvo
