/*
 * Runs ZuvoProvider against a local HTTP server and checks what its completion receives, how
 * often, on which thread, and what gets logged. A test scripts the server's answers by path,
 * builds a provider whose base points at that server, and uses retrieve to turn the asynchronous
 * call into a value it can assert on. The server's request record and the captured log are shared
 * by all calls within a test. Loops therefore clear the record, or compare the log with its length
 * before the call.
 */
#include "Packages/ZuvoProvider/ZuvoProvider.h"
#include "Support/HttpTestServer.h"

#include "ProviderTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace zuvo {
namespace {

using Answer = test::HttpTestServer::Answer;
using test::contentJson;

// What one retrieveContent call delivered. result stays empty when no completion came in time, and
// calls counts the completions seen up to the moment of the copy.
struct Retrieved {
    std::optional<ProviderResult> result;
    std::thread::id thread;
    int calls = 0;
};

class ZuvoProviderTests : public test::ProviderLogTest {
protected:
    ZuvoProvider provider(const std::string& hash,
                          std::optional<net::SessionConfiguration> configuration = std::nullopt) const {
        // The base ends with a slash, so the hash becomes the next path segment, as in
        // /play/opt/abc123.
        return ZuvoProvider(hash, configuration, server.url("/play/opt/"));
    }

    /// Calls `retrieveContent` once and waits for its completion (and for a second one, briefly).
    Retrieved retrieve(const ZuvoProvider& provider) {
        // The callback shares ownership of this state, so a repeated completion that arrives after
        // the function has returned still finds a live mutex and counter.
        auto state = std::make_shared<std::pair<std::mutex, Retrieved>>();
        std::promise<void> first;
        provider.retrieveContent([state, &first](ProviderResult result) {
            std::lock_guard lock(state->first);
            // Only the first completion stores a result and sets the promise. A second set_value
            // would throw std::future_error, so a repeat is merely counted.
            if (++state->second.calls == 1) {
                state->second.result = std::move(result);
                state->second.thread = std::this_thread::get_id();
                first.set_value();
            }
        });
        // A fatal ASSERT cannot be used in a function that returns a value. After a time-out the
        // code goes on and returns an empty result, which the caller has to check.
        EXPECT_EQ(first.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
        std::lock_guard lock(state->first);
        return state->second;
    }

    // Gives a static unknown error when there is no result or the result is a success, so a test
    // can compare the error without checking first. Otherwise the reference may point into
    // retrieved, which has to stay alive while it is used.
    static const ProviderError& error(const Retrieved& retrieved) {
        static const ProviderError none = ProviderError::unknown();
        return retrieved.result && retrieved.result->isFailure() ? retrieved.result->error() : none;
    }

    // GoogleTest builds a new fixture for each test, so scripted answers and recorded requests do
    // not carry over from one test to the next.
    test::HttpTestServer server;
};

TEST_F(ZuvoProviderTests, FetchesTheContentByHashWithOneGet) {
    server.answer("/play/opt/abc123", Answer::json(contentJson(
        "http://cdn/vod/master.m3u8", "[]",
        R"([{"title": "English", "type": "srt", "url": "http://cdn/en.srt", "language": "en"}])")));
    auto retrieved = retrieve(provider("abc123"));

    ASSERT_TRUE(retrieved.result && retrieved.result->isSuccess());
    auto content = retrieved.result->value();
    auto type = content->content();
    auto hls = type.get<ContentType::Hls>();
    ASSERT_TRUE(hls);
    EXPECT_EQ(hls->url.absoluteString(), "http://cdn/vod/master.m3u8");
    EXPECT_TRUE(hls->autoReduceStalling);
    ASSERT_EQ(content->subtitles().size(), 1u);
    EXPECT_EQ(content->subtitles()[0]->language(), "en");
    // A fetched result arrives on another thread, unlike the URL failure tested below, which comes
    // back on the caller's own.
    EXPECT_NE(retrieved.thread, std::this_thread::get_id());

    auto requests = server.requests("/play/opt/abc123");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ZuvoProviderTests, FollowsARedirectAndIgnoresTheStatusCode) {
    // The target lies outside the base path, so the content can only be reached by following the
    // redirect.
    server.answer("/play/opt/moved", Answer::redirect("/elsewhere/moved"));
    server.answer("/elsewhere/moved", Answer::json(contentJson("http://cdn/a.mp4")));
    // Valid content under status 500 still has to succeed: the body decides the outcome, not the
    // status.
    server.answer("/play/opt/error", Answer::status(500, contentJson("http://cdn/b.mp4")));

    auto moved = retrieve(provider("moved"));
    ASSERT_TRUE(moved.result && moved.result->isSuccess());
    EXPECT_EQ(moved.result->value()->content().get<ContentType::Mp4>()->url.absoluteString(), "http://cdn/a.mp4");

    auto error = retrieve(provider("error"));
    ASSERT_TRUE(error.result && error.result->isSuccess());
    EXPECT_EQ(error.result->value()->content().caseName(), "mp4");
}

TEST_F(ZuvoProviderTests, ABaseThatMakesNoUrlFailsAtOnceOnTheCallersThread) {
    std::optional<ProviderResult> result;
    std::thread::id thread;
    // Capturing locals by reference without waiting works here because this failure is delivered
    // before retrieveContent returns.
    ZuvoProvider("abc", std::nullopt, "not a base/").retrieveContent([&](ProviderResult r) {
        result = std::move(r);
        thread = std::this_thread::get_id();
    });
    ASSERT_TRUE(result && result->isFailure());
    ASSERT_TRUE(result->error().is<ProviderError::WrongUrl>());
    // The error carries the bare hash, not the base joined with it.
    EXPECT_EQ(result->error().get<ProviderError::WrongUrl>()->url, "abc");
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(logLines(), std::vector<std::string>{"W|ZuvoProvider|Can't create URL with hash abc []"});
}

// A hash is outside input: whatever it holds, it names one path segment below the base and
// never changes the request's path above it, its query or its fragment.
TEST_F(ZuvoProviderTests, TheHashIsOnePathSegmentWhateverItHolds) {
    // Pasted in unescaped, these would alter the address: a slash adds a segment, a question mark
    // starts a query, a hash sign starts a fragment, dot segments climb or vanish, and %41 would
    // decode to A.
    const char* hashes[] = {"not a hash", "a/b", "x?admin=1", "x#top", "../../secret", "..", ".", "%41", "ü"};
    for (const char* hash : hashes) {
        SCOPED_TRACE(hash);
        server.answer("/play/opt/" + std::string(hash), Answer::json(contentJson("http://cdn/a.mp4")));
        auto retrieved = retrieve(provider(hash));
        ASSERT_TRUE(retrieved.result && retrieved.result->isSuccess());
        auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        // The recorded path is compared with the raw hash, so x?admin=1 has to come back whole in
        // the path, with the query left empty.
        EXPECT_EQ(requests[0].path, "/play/opt/" + std::string(hash));
        EXPECT_EQ(requests[0].query, "");
        // Without this the next hash would find two recorded requests instead of one.
        server.forgetRequests();
    }
}

TEST_F(ZuvoProviderTests, EveryFailureEndsInOneCompletionWithItsErrorAndLogLine) {
    // logStart is only a prefix, because some lines go on with an error text that the table does
    // not fix. An empty one means that no line may be logged.
    struct Case {
        std::string hash;
        Answer answer;
        std::string errorCase;
        std::string logStart;
    };
    // The rows move from loading through parsing to choosing a stream. A 204 ends like a 200 with
    // an empty body, and the 404 fails because its HTML does not parse. An empty stream address is
    // logged as not playable, while the .mpd address gives unsupported and leaves no log line.
    const std::vector<Case> cases = {
        {"closed", Answer::closeWithoutAnswer(), "native", R"(W|ZuvoProvider|ZuvoProvider.loading.failed [")"},
        {"empty", Answer::ok(""), "data", "W|ZuvoProvider|ZuvoProvider.loading.data.empty []"},
        {"nocontent", Answer::status(204), "data", "W|ZuvoProvider|ZuvoProvider.loading.data.empty []"},
        {"html", Answer::status(404, "<html>missing</html>"), "casting",
         R"(W|ZuvoProvider|ZuvoProvider.parse.failed ["Response", ")"},
        {"nosubtitle", Answer::json(R"({"playback": [], "stat": []})"), "casting",
         R"(W|ZuvoProvider|ZuvoProvider.parse.failed ["Response", ")"},
        {"noplayback", Answer::json(R"({"playback": [], "stat": [], "subtitle": []})"), "noPlayable",
         "W|ZuvoProvider|ZuvoProvider.parse.playable.failed []"},
        {"badstream", Answer::json(contentJson("")), "noPlayable",
         "W|ZuvoProvider|ZuvoProvider.parse.playable.failed []"},
        {"dash", Answer::json(contentJson("http://cdn/manifest.mpd")), "unsupported", ""},
    };
    for (const auto& c : cases) server.answer("/play/opt/" + c.hash, c.answer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hash);
        // The log grows over the whole loop, so each case is measured against the length before
        // its own call.
        auto before = logLines().size();
        auto retrieved = retrieve(provider(c.hash));
        EXPECT_EQ(retrieved.calls, 1);
        EXPECT_EQ(error(retrieved).caseName(), c.errorCase);
        auto lines = logLines();
        if (c.logStart.empty()) {
            EXPECT_EQ(lines.size(), before);
        } else {
            ASSERT_EQ(lines.size(), before + 1);
            // rfind with position 0 can only match at the start, so a result of 0 means the line
            // begins with logStart.
            EXPECT_EQ(lines.back().rfind(c.logStart, 0), 0u) << lines.back();
        }
    }
    // Confirms that the scripted paths were really requested, so no row got its error without
    // reaching the server.
    EXPECT_TRUE(server.unrequestedPaths().empty());
}

TEST_F(ZuvoProviderTests, NetworkFailuresCarryThePlatformError) {
    server.answer("/play/opt/closed", Answer::closeWithoutAnswer());
    auto closed = retrieve(provider("closed"));
    ASSERT_TRUE(error(closed).is<ProviderError::Native>());
    auto native = std::dynamic_pointer_cast<const net::NetError>(error(closed).get<ProviderError::Native>()->error);
    // The cast yields null when the wrapped error is of another type, so this has to come before
    // native is used.
    ASSERT_TRUE(native);
    EXPECT_EQ(native->code(), net::NetError::Code::networkConnectionLost);
    // The expected line is built from the error's own description, which keeps the test
    // independent of its wording.
    EXPECT_EQ(logLines().back(),
              R"(W|ZuvoProvider|ZuvoProvider.loading.failed [")" + native->localizedDescription() + R"("])");

    // With nothing listening on the port the connection itself is refused, whereas the server
    // above accepted it and then closed it.
    int port = test::HttpTestServer::unusedPort();
    ZuvoProvider unreachable("abc", std::nullopt, "http://127.0.0.1:" + std::to_string(port) + "/play/opt/");
    auto refused = retrieve(unreachable);
    ASSERT_TRUE(error(refused).is<ProviderError::Native>());
    EXPECT_EQ(std::dynamic_pointer_cast<const net::NetError>(error(refused).get<ProviderError::Native>()->error)->code(),
              net::NetError::Code::cannotConnectToHost);
}

TEST_F(ZuvoProviderTests, AServerThatNeverAnswersEndsInATimeOut) {
    // The delay of 10 is far beyond the limit of 0.3 and beyond the five seconds that retrieve
    // waits, so only the time-out can complete this call.
    server.answer("/play/opt/silent", Answer::json(contentJson("http://cdn/a.mp4")).delayed(10));
    net::SessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 0.3;
    auto silent = provider("silent", configuration);
    // Passing a configuration gives the provider a session other than the shared one, so the short
    // limit stays out of the shared session.
    EXPECT_NE(silent.session, net::Session::shared());
    EXPECT_DOUBLE_EQ(silent.session->configuration().timeoutIntervalForRequest, 0.3);

    auto retrieved = retrieve(silent);
    ASSERT_TRUE(error(retrieved).is<ProviderError::Native>());
    auto native = std::dynamic_pointer_cast<const net::NetError>(error(retrieved).get<ProviderError::Native>()->error);
    EXPECT_EQ(native->code(), net::NetError::Code::timedOut);
    EXPECT_EQ(retrieved.calls, 1);
}

TEST_F(ZuvoProviderTests, AnAnswerLongerThanTheConfiguredLimitFailsAsANetworkError) {
    const std::string json = contentJson("http://cdn/a.mp4");
    server.answer("/play/opt/fits", Answer::json(json));
    // The limit set below equals the length of json, so "fits" lies exactly on it and passes. One
    // trailing space is still valid JSON, which leaves the size as the only reason for "long" to
    // fail.
    server.answer("/play/opt/long", Answer::json(json + std::string(1, ' ')));
    // This body has no end, so the failure must come while data is still arriving.
    server.answer("/play/opt/runaway", Answer::endless(std::string(4096, ' ')));
    net::SessionConfiguration configuration;
    configuration.maximumBodyBytes = json.size();

    EXPECT_TRUE(retrieve(provider("fits", configuration)).result->isSuccess());
    for (const char* hash : {"long", "runaway"}) {
        SCOPED_TRACE(hash);
        auto retrieved = retrieve(provider(hash, configuration));
        EXPECT_EQ(retrieved.calls, 1);
        ASSERT_TRUE(error(retrieved).is<ProviderError::Native>());
        auto native = std::dynamic_pointer_cast<const net::NetError>(error(retrieved).get<ProviderError::Native>()->error);
        ASSERT_TRUE(native);
        EXPECT_EQ(native->code(), net::NetError::Code::dataLengthExceedsMaximum);
        EXPECT_EQ(logLines().back(),
                  R"(W|ZuvoProvider|ZuvoProvider.loading.failed [")" + native->localizedDescription() + R"("])");
    }
}

TEST_F(ZuvoProviderTests, AProviderDroppedAfterTheCallStillCompletes) {
    server.answer("/play/opt/late", Answer::json(contentJson("http://cdn/a.mp4")).delayed(0.1));
    std::promise<ProviderResult> result;
    // The provider is a temporary destroyed at the end of this statement, before the delayed
    // answer comes. Its configuration keeps it off the shared session, so the pending request has
    // to keep what it needs alive.
    provider("late", net::SessionConfiguration::defaultConfiguration())
        .retrieveContent([&](ProviderResult r) { result.set_value(std::move(r)); });
    auto future = result.get_future();
    // get would block without limit if no completion came, so readiness is asserted first.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(future.get().isSuccess());
}

TEST_F(ZuvoProviderTests, WithoutAConfigurationTheSharedSessionIsUsed) {
    EXPECT_EQ(provider("x").session, net::Session::shared());
    EXPECT_EQ(ZuvoProvider("x").baseUrl, "http://127.0.0.1:8000/play/opt/");
}

}  // namespace
}  // namespace zuvo
