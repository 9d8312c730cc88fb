/*
 * Checks Session and its data tasks against a local HTTP server, from both ends: what the
 * completion got and what the server saw. A test registers answers by path, creates a session with
 * the time-outs, queue or ending in question, and passes requests to fetch, which resumes a task
 * and blocks until a CompletionRecorder holds its call. Tests of cancelling, session lifetime and
 * concurrency use recorders directly, because there the number of calls and the order of steps
 * matter. Answers are registered before the request is resumed, and waitForRequests marks the
 * point where a transfer is known to be under way.
 */
#include "Core/Dispatch/SerialQueue.h"
#include "Platform/Net/Session.h"
#include "Support/HttpTestServer.h"
#include "Support/VirtualTimeTest.h"
#include "CompletionRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <limits>
#include <string>
#include <vector>

namespace zuvo::net {
namespace {

using Answer = zuvo::test::HttpTestServer::Answer;
using Code = NetError::Code;
using test::CompletionRecorder;

// Copies the characters without a terminating zero, so a request body has exactly the length of
// the text.
std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// GoogleTest builds a new fixture for each test, so every test starts with its own server, without
// answers or recorded requests from another one. That is why tests can reuse paths such as /slow
// and compare absolute request counts.
class SessionTests : public ::testing::Test {
protected:
    // The parsed URL is dereferenced without a check, so the path and query passed in must form a
    // URL that parses.
    Url url(const std::string& pathAndQuery) const { return *Url::fromString(server.url(pathAndQuery)); }

    /// Runs one request on `session` and returns its only completion.
    CompletionRecorder::Call fetch(Session& session, Request request, double waitSeconds = 5) {
        // The recorder's state is shared with the completion it hands out, so a call that comes
        // after fetch has given up is still written to live memory.
        CompletionRecorder recorder;
        // The task handle is a temporary and is gone after this statement; the running request
        // does not depend on the caller keeping it. The recorder stores the queue as a plain
        // pointer, so the session has to live until the completion has run.
        session.dataTask(std::move(request), recorder.completion(&session.callbackQueue()))->resume();
        // Non-fatal checks are used because GoogleTest's ASSERT macros return without a value and
        // do not compile in a function that returns one.
        EXPECT_TRUE(recorder.waitFor(1, waitSeconds));
        EXPECT_EQ(recorder.count(), 1u);
        // After a time-out there is no call to return, and first() would throw from at(0). An
        // empty Call lets the test go on to its own checks, with no data, no response and no error
        // set.
        return recorder.count() ? recorder.first() : CompletionRecorder::Call{};
    }

    // Sessions are locals of the test bodies, so they are destroyed before this member: the server
    // is still up while a session ends its tasks.
    zuvo::test::HttpTestServer server;
};

// Follows one successful GET from end to end. The answer is registered under the path alone, and
// the request with the query lang=en still finds it; the server then reports path and query
// separately.
TEST_F(SessionTests, GetDeliversBodyStatusAndHeadersOnTheSessionQueue) {
    server.answer("/hello", Answer::ok("hello world").withHeader("X-Trace", "42"));
    auto session = Session::create();
    auto call = fetch(*session, Request(url("/hello?lang=en")));

    EXPECT_EQ(call.error, nullptr);
    EXPECT_EQ(call.body(), "hello world");
    ASSERT_TRUE(call.response);
    EXPECT_EQ(call.response->statusCode, 200);
    EXPECT_EQ(call.response->url.absoluteString(), server.url("/hello?lang=en"));
    // The header was set as X-Trace and is read as x-trace: response headers are looked up without
    // regard to case.
    EXPECT_EQ(call.response->value("x-trace"), "42");
    EXPECT_EQ(call.response->value("content-type"), "text/plain");
    EXPECT_TRUE(call.onExpectedQueue);
    // The test thread is blocked inside waitFor while the completion runs, so a completion that
    // needed this thread could not arrive at all.
    EXPECT_NE(call.thread, std::this_thread::get_id());
    auto received = server.requests("/hello");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].query, "lang=en");
}

// A completion's error tells of a failed transfer, not of an unwelcome status: a 404 comes with a
// null error, its response and its body. Callers therefore have to look at statusCode themselves.
TEST_F(SessionTests, AnErrorStatusIsAnAnswerAndAnEmptyBodyIsPresentData) {
    server.answer("/missing", Answer::status(404, "no such thing"));
    server.answer("/empty", Answer::status(204));
    auto session = Session::create();

    auto missing = fetch(*session, Request(url("/missing")));
    EXPECT_EQ(missing.error, nullptr);
    EXPECT_EQ(missing.response->statusCode, 404);
    EXPECT_EQ(missing.body(), "no such thing");

    auto empty = fetch(*session, Request(url("/empty")));
    EXPECT_EQ(empty.error, nullptr);
    EXPECT_EQ(empty.response->statusCode, 204);
    // body() returns an empty string both for missing data and for empty data, so presence is
    // checked on the optional itself. A 204 yields an engaged optional holding an empty vector.
    ASSERT_TRUE(empty.data);
    EXPECT_TRUE(empty.data->empty());
}

// The three requests run one after the other, since fetch returns only after the completion or its
// time-out. That order is what lets received[0], [1] and [2] be read as the POST, the PUT and the
// GET.
TEST_F(SessionTests, SendsMethodBodyHeadersAndCachePolicy) {
    server.answer("/stat", Answer::status(201));
    auto session = Session::create();

    Request post(url("/stat"));
    post.httpMethod = "POST";
    post.httpBody = bytes(R"({"event":"video_start"})");
    post.setValue("application/json", "Content-Type");
    post.setValue("abc", "X-Token");
    // Names that differ only in case are one header, and the later value replaces the earlier one:
    // the server must see "def", not "abc" and not both.
    post.setValue("def", "x-token");
    EXPECT_EQ(fetch(*session, post).response->statusCode, 201);

    Request put(url("/stat"));
    put.httpMethod = "PUT";
    put.httpBody = bytes("payload");
    fetch(*session, put);

    Request get(url("/stat"), CachePolicy::reloadIgnoringLocalCacheData);
    // A body set on a GET is dropped instead of being sent or refused; the server records an empty
    // body for this request below.
    get.httpBody = bytes("not sent with GET");
    fetch(*session, get);

    auto received = server.requests("/stat");
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, R"({"event":"video_start"})");
    EXPECT_EQ(received[0].header("Content-Type"), "application/json");
    EXPECT_EQ(received[0].header("X-Token"), "def");
    // With an Expect: 100-continue header a client holds its body back until the server agrees to
    // receive it, which would add a round trip or a wait to a POST.
    EXPECT_FALSE(received[0].header("Expect"));
    EXPECT_EQ(received[1].method, "PUT");
    EXPECT_EQ(received[1].body, "payload");
    EXPECT_EQ(received[2].method, "GET");
    EXPECT_EQ(received[2].body, "");
    EXPECT_EQ(received[2].header("Cache-Control"), "no-cache");
    // The no-cache header comes from the reload policy alone. The POST was built with the default
    // policy and must go out without it.
    EXPECT_FALSE(received[0].header("Cache-Control"));
}

// Takes two hops: /old leads by an absolute URL to /moved, whose relative target final.json?v=2
// resolves to /final.json?v=2. The reported URL is the last one, query included.
TEST_F(SessionTests, FollowsRedirectsAndReportsTheFinalUrl) {
    server.answer("/old", Answer::redirect(server.url("/moved"), 301));
    server.answer("/moved", Answer::redirect("final.json?v=2"));  // relative to /moved
    server.answer("/final.json", Answer::json("{}").withHeader("X-Last", "yes"));
    auto session = Session::create();
    auto call = fetch(*session, Request(url("/old")));

    EXPECT_EQ(call.error, nullptr);
    ASSERT_TRUE(call.response);
    EXPECT_EQ(call.response->statusCode, 200);
    EXPECT_EQ(call.response->url.absoluteString(), server.url("/final.json?v=2"));
    EXPECT_EQ(call.response->value("X-Last"), "yes");
    EXPECT_FALSE(call.response->value("Location"));  // headers of the last answer only
    EXPECT_EQ(call.body(), "{}");
    // An empty list means each registered path was asked for, so the client really passed through
    // both hops.
    EXPECT_TRUE(server.unrequestedPaths().empty());
}

// Both failures come up after the server has already answered with a redirect. That intermediate
// answer must not leak out: the loop yields neither data nor response, only the error.
TEST_F(SessionTests, RedirectLoopsAndRedirectsToFilesFail) {
    server.answer("/loop", Answer::redirect("/loop"));
    // A file URL asked for directly is attempted, as the cannotReadFile case in
    // UrlsThatCannotBeFetchedFail shows. Reaching one through a redirect from http is refused with
    // unsupportedURL.
    server.answer("/to-file", Answer::redirect("file:///etc/hostname"));
    auto session = Session::create();

    auto loop = fetch(*session, Request(url("/loop")));
    EXPECT_EQ(loop.errorCode(), Code::httpTooManyRedirects);
    EXPECT_FALSE(loop.data);
    EXPECT_FALSE(loop.response);

    auto toFile = fetch(*session, Request(url("/to-file")));
    EXPECT_EQ(toFile.errorCode(), Code::unsupportedURL);
    EXPECT_FALSE(toFile.data);
}

// The server would answer after 10 seconds, while the time-out is 0.2 and fetch waits 3. A
// completion within those 3 seconds can therefore only come from the time-out. The limit is set
// first on the request, then on the session.
TEST_F(SessionTests, ASilentServerTimesOutAfterTheShorterOfRequestAndSessionTimeOut) {
    server.answer("/slow", Answer::ok("late").delayed(10));
    auto byRequest = Session::create();
    Request shortRequest(url("/slow"), CachePolicy::useProtocolCachePolicy, 0.2);
    auto first = fetch(*byRequest, shortRequest, 3);
    EXPECT_EQ(first.errorCode(), Code::timedOut);
    EXPECT_EQ(first.error->caseName(), "timedOut");
    EXPECT_EQ(first.error->failingUrl(), server.url("/slow"));

    SessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 0.2;
    auto bySession = Session::create(configuration);
    // This request names no time-out of its own, so the configuration's 0.2 seconds is the limit
    // that applies.
    EXPECT_EQ(fetch(*bySession, Request(url("/slow")), 3).errorCode(), Code::timedOut);
}

// Only the limit for the whole resource is lowered here; the one for the request keeps its
// default. The task must end after about 0.3 seconds, well before the answer due at 10.
TEST_F(SessionTests, TheResourceTimeOutBoundsTheWholeTransfer) {
    server.answer("/slow", Answer::ok("late").delayed(10));
    SessionConfiguration configuration;
    configuration.timeoutIntervalForResource = 0.3;
    auto session = Session::create(configuration);
    EXPECT_EQ(fetch(*session, Request(url("/slow")), 3).errorCode(), Code::timedOut);
}

TEST_F(SessionTests, TimeOutsTooLargeForTheClockMeanNoTimeOut) {
    server.answer("/late", Answer::ok("late").delayed(0.2));
    // Each value overflows a signed 64-bit count of nanoseconds, which ends near 9.2e18: even the
    // smallest, 1e12 seconds, is 1e21 nanoseconds. Infinity and the largest double cannot be held
    // by any integer type.
    const double huge[] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(), 1e300, 1e12};
    for (double seconds : huge) {
        SCOPED_TRACE(seconds);
        SessionConfiguration configuration;
        configuration.timeoutIntervalForRequest = seconds;
        configuration.timeoutIntervalForResource = seconds;
        auto session = Session::create(configuration);
        // The same value is used for the request, the session and the resource, so each conversion
        // is tried. The answer takes 0.2 seconds, long enough for a limit that had wrapped to zero
        // or a negative time to strike first.
        auto call = fetch(*session, Request(url("/late"), CachePolicy::useProtocolCachePolicy, seconds));
        EXPECT_FALSE(call.error) << (call.error ? call.error->localizedDescription() : "");
        EXPECT_EQ(call.body(), "late");
    }
}

// The connection is closed once right away and once after 0.1 seconds, when the client is already
// waiting for an answer. Both moments must be reported as the same error, without data or
// response.
TEST_F(SessionTests, AConnectionClosedWithoutAnswerFails) {
    server.answer("/drop", Answer::closeWithoutAnswer());
    server.answer("/drop-later", Answer::closeWithoutAnswer().delayed(0.1));
    auto session = Session::create();
    for (const char* path : {"/drop", "/drop-later"}) {
        SCOPED_TRACE(path);
        auto call = fetch(*session, Request(url(path)));
        EXPECT_EQ(call.errorCode(), Code::networkConnectionLost);
        EXPECT_FALSE(call.data);
        EXPECT_FALSE(call.response);
        EXPECT_FALSE(call.error->localizedDescription().empty());
    }
}

// With the default configuration a refused connection ends the task. The waiting behaviour has to
// be switched on, as the WaitingForConnectivity tests do.
TEST_F(SessionTests, AClosedPortFailsAtOnceWithoutWaitingForConnectivity) {
    auto session = Session::create();
    int port = zuvo::test::HttpTestServer::unusedPort();
    auto call = fetch(*session, Request(*Url::fromString("http://127.0.0.1:" + std::to_string(port) + "/x")));
    EXPECT_EQ(call.errorCode(), Code::cannotConnectToHost);
    EXPECT_NE(call.error->localizedDescription().find("Could not connect"), std::string::npos);
}

TEST_F(SessionTests, FailuresSayWhetherTryingAgainMayGetPastThem) {
    server.answer("/slow", Answer::ok("late").delayed(10));
    server.answer("/drop", Answer::closeWithoutAnswer());
    server.answer("/loop", Answer::redirect("/loop"));
    const std::string closedPort = "http://127.0.0.1:" + std::to_string(zuvo::test::HttpTestServer::unusedPort()) + "/x";
    struct Case {
        std::string url;
        // Zero sets no limit of the request's own. It does not mean "at once", or the cases with 0
        // would end in timedOut instead of their own codes.
        double timeout;
        Code code;
        // A refused connection is worth retrying once the connection is back, a time-out or lost
        // connection may pass by itself, and a redirect loop or an unknown scheme would fail the
        // same way again.
        Recoverability expected;
    };
    const Case cases[] = {
        {closedPort, 0, Code::cannotConnectToHost, Recoverability::connectivity},
        {server.url("/slow"), 0.2, Code::timedOut, Recoverability::transient},
        {server.url("/drop"), 0, Code::networkConnectionLost, Recoverability::transient},
        {server.url("/loop"), 0, Code::httpTooManyRedirects, Recoverability::fatal},
        {"ftp://127.0.0.1/file", 0, Code::unsupportedURL, Recoverability::fatal},
    };
    auto session = Session::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto call = fetch(*session, Request(*Url::fromString(c.url), CachePolicy::useProtocolCachePolicy, c.timeout), 5);
        // This check has to be fatal: without an error errorCode() is empty, differs from the
        // expected code, and the test stops before the next line dereferences a null pointer.
        ASSERT_EQ(call.errorCode(), c.code);
        EXPECT_EQ(call.error->recoverability(), c.expected);
    }
}

// Starts the request while nothing listens on the port, then opens a server on that port and
// expects the same task to succeed without being resumed again.
TEST_F(SessionTests, WaitingForConnectivityRetriesUntilTheServerListens) {
    int port = zuvo::test::HttpTestServer::unusedPort();
    SessionConfiguration configuration;
    configuration.waitsForConnectivity = true;
    configuration.timeoutIntervalForRequest = 1;
    // Leaves room for the test's own waits, 0.4 seconds before the server starts and up to 5 after
    // it, so the resource limit cannot end the task first.
    configuration.timeoutIntervalForResource = 10;
    auto session = Session::create(configuration);
    CompletionRecorder recorder;
    session->dataTask(*Url::fromString("http://127.0.0.1:" + std::to_string(port) + "/late"),
                      recorder.completion())
        ->resume();

    // Refused connections do not end the task while it waits.
    EXPECT_FALSE(recorder.waitFor(1, 0.4));
    // The server has to take the very port the task keeps trying. Its answer is registered a
    // moment after it starts to listen, on the next line.
    zuvo::test::HttpTestServer lateServer(port);
    lateServer.answer("/late", Answer::ok("finally"));
    ASSERT_TRUE(recorder.waitFor(1, 5));
    EXPECT_EQ(recorder.first().error, nullptr);
    EXPECT_EQ(recorder.first().body(), "finally");
}

// Waiting for connectivity is not endless. Nothing ever listens here, so after 0.5 seconds the
// task ends, and with timedOut rather than the cannotConnectToHost that a session without waiting
// reports.
TEST_F(SessionTests, WaitingForConnectivityEndsAtTheResourceTimeOut) {
    int port = zuvo::test::HttpTestServer::unusedPort();
    SessionConfiguration configuration;
    configuration.waitsForConnectivity = true;
    configuration.timeoutIntervalForResource = 0.5;
    auto session = Session::create(configuration);
    auto call = fetch(*session, Request(*Url::fromString("http://127.0.0.1:" + std::to_string(port) + "/")), 3);
    EXPECT_EQ(call.errorCode(), Code::timedOut);
}

TEST_F(SessionTests, AnUntrustedCertificateFailsTheRequest) {
    zuvo::test::HttpTestServer secure(0, zuvo::test::HttpTestServer::Transport::httpsSelfSigned);
    secure.answer("/secret", Answer::ok("must not arrive"));
    auto session = Session::create();
    auto call = fetch(*session, Request(*Url::fromString(secure.url("/secret"))));
    EXPECT_EQ(call.errorCode(), Code::serverCertificateUntrusted);
    EXPECT_FALSE(call.data);
    // The certificate is judged during the TLS handshake, before any HTTP is sent, so the server
    // must not have recorded a request.
    EXPECT_TRUE(secure.requests().empty());
}

// These strings parse as URLs, so the failure has to come through the completion like a network
// error. A scheme that is missing or not handled gives unsupportedURL, http without a host gives
// badURL, and a file URL is tried and fails on reading.
TEST_F(SessionTests, UrlsThatCannotBeFetchedFail) {
    auto session = Session::create();
    struct Case {
        std::string url;
        Code code;
    };
    const std::vector<Case> cases = {
        {"mailto:someone@example.com", Code::unsupportedURL},
        {"relative/path.json", Code::unsupportedURL},
        {"ftp://127.0.0.1/file", Code::unsupportedURL},
        {"http:///no-host", Code::badURL},
        {"file:///nonexistent/zuvo/file", Code::cannotReadFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(fetch(*session, Request(*Url::fromString(c.url))).errorCode(), c.code);
    }
}

// Compares cancelling a task that was never resumed with cancelling one in mid-transfer. Each gets
// a single cancelled completion, however often cancel is repeated and even if resume follows.
TEST_F(SessionTests, CancelCompletesOnceWithCancelledWhateverTheTaskDoes) {
    server.answer("/slow", Answer::ok("late").delayed(10));
    auto session = Session::create();

    CompletionRecorder suspended;
    auto never = session->dataTask(url("/slow"), suspended.completion());
    never->cancel();
    never->resume();
    never->cancel();

    CompletionRecorder running;
    auto task = session->dataTask(url("/slow"), running.completion());
    task->resume();
    // Without this wait the cancel could come before the request left, and the case of a running
    // transfer would not be tested.
    ASSERT_TRUE(server.waitForRequests("/slow", 1, 5));
    task->cancel();
    task->cancel();

    ASSERT_TRUE(suspended.waitFor(1));
    ASSERT_TRUE(running.waitFor(1));
    EXPECT_EQ(suspended.first().errorCode(), Code::cancelled);
    EXPECT_EQ(running.first().errorCode(), Code::cancelled);
    EXPECT_EQ(task->state(), DataTask::State::completed);
    // A finished task stays finished: nothing more arrives for either.
    EXPECT_FALSE(running.waitFor(2, 0.2));
    EXPECT_EQ(suspended.count(), 1u);
    // The one request belongs to the second task. Resuming the first after its cancel must not
    // have sent anything.
    EXPECT_EQ(server.requests("/slow").size(), 1u);
}

// A session created without a stated ending cancels its tasks when it goes away. Two tasks are in
// flight and one was never resumed, which makes three completions, each with cancelled.
TEST_F(SessionTests, DestroyingASessionCancelsItsTasksAndStillDeliversTheirCompletions) {
    server.answer("/slow", Answer::ok("late").delayed(10));
    CompletionRecorder recorder;
    DataTaskPtr suspended;
    {
        auto session = Session::create();
        session->dataTask(url("/slow"), recorder.completion())->resume();
        session->dataTask(url("/slow"), recorder.completion())->resume();
        // This handle outlives the session on purpose: resuming it later must do nothing, neither
        // start a request nor produce a fourth call.
        suspended = session->dataTask(url("/slow"), recorder.completion());
        ASSERT_TRUE(server.waitForRequests("/slow", 2, 5));
    }
    ASSERT_TRUE(recorder.waitFor(3));
    for (const auto& call : recorder.calls()) EXPECT_EQ(call.errorCode(), Code::cancelled);
    suspended->resume();
    EXPECT_FALSE(recorder.waitFor(4, 0.2));
}

// The completion owns a reference to its own session, so the session may be destroyed from inside
// its callback. A destructor that waited for that callback to finish would hang here.
TEST_F(SessionTests, ACompletionMayReleaseTheLastReferenceToItsSession) {
    server.answer("/a", Answer::ok("a"));
    std::promise<void> released;
    {
        auto session = Session::create();
        session->dataTask(url("/a"), [session, &released](auto, auto, auto) mutable {
            // Whether this or the end of the enclosing block drops the last reference depends on
            // timing. The promise is set after the reset, so it is not fulfilled if destruction
            // blocks.
            session.reset();
            released.set_value();
        })->resume();
    }
    EXPECT_EQ(released.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

// Mixes success, failure and cancelling over 30 tasks resumed from four threads, ten tasks of each
// kind, and counts the completions by outcome.
TEST_F(SessionTests, ManyConcurrentTasksEachCompleteExactlyOnce) {
    server.answer("/ok", Answer::ok("ok"));
    server.answer("/drop", Answer::closeWithoutAnswer());
    server.answer("/slow", Answer::ok("late").delayed(10));
    auto session = Session::create();
    CompletionRecorder recorder;
    std::vector<DataTaskPtr> tasks;
    constexpr int count = 30;
    for (int i = 0; i < count; ++i) {
        const char* path = i % 3 == 0 ? "/ok" : i % 3 == 1 ? "/drop" : "/slow";
        tasks.push_back(session->dataTask(url(path), recorder.completion()));
    }
    std::vector<std::thread> starters;
    for (int t = 0; t < 4; ++t) {
        // Thread t resumes tasks t, t + 4, t + 8 and so on; thread 1 takes 1, 5, up to 29. The
        // sets do not overlap, so each task is resumed once. t is captured by value because the
        // loop changes it while threads run.
        starters.emplace_back([&, t] {
            for (int i = t; i < count; i += 4) tasks[i]->resume();
        });
    }
    for (auto& thread : starters) thread.join();
    ASSERT_TRUE(server.waitForRequests("/slow", count / 3, 5));
    // Indices 2, 5, up to 29 are the /slow tasks, those with i % 3 == 2. Their ten requests have
    // reached the server by now, so each cancel meets a running transfer.
    for (int i = 2; i < count; i += 3) tasks[i]->cancel();

    ASSERT_TRUE(recorder.waitFor(count, 10));
    EXPECT_FALSE(recorder.waitFor(count + 1, 0.2));
    int ok = 0, lost = 0, cancelled = 0;
    for (const auto& call : recorder.calls()) {
        if (!call.error && call.body() == "ok") ++ok;
        if (call.errorCode() == Code::networkConnectionLost) ++lost;
        if (call.errorCode() == Code::cancelled) ++cancelled;
    }
    // The three outcomes exclude one another, so ten of each accounts for all 30 calls: a task
    // that completed twice could not make up for one that did not complete.
    EXPECT_EQ(ok, count / 3);
    EXPECT_EQ(lost, count / 3);
    EXPECT_EQ(cancelled, count / 3);
}

// The handle is dropped in the same statement and nobody waits for a result. The request must
// still go out, so the session, not the caller, keeps the task going.
TEST_F(SessionTests, ATaskWithoutCompletionRunsAfterItsHandleIsDropped) {
    server.answer("/fire", Answer::status(204));
    auto session = Session::create();
    session->dataTask(url("/fire?e=video_load"))->resume();
    ASSERT_TRUE(server.waitForRequests("/fire", 1, 5));
    EXPECT_EQ(server.requests("/fire")[0].query, "e=video_load");
}

TEST_F(SessionTests, AFinishingSessionDroppedAfterResumeStillCompletesItsRequest) {
    server.answer("/beacon", Answer::ok("seen").delayed(0.3));
    CompletionRecorder recorder;
    DataTaskPtr neverResumed;
    {
        auto session = Session::create(SessionConfiguration::defaultConfiguration(), nullptr,
                                       SessionEnding::finishTasksAndInvalidate);
        session->dataTask(url("/beacon?e=video_load"), recorder.completion())->resume();
        neverResumed = session->dataTask(url("/beacon?e=never"), recorder.completion());
    }
    ASSERT_TRUE(recorder.waitFor(2));
    auto calls = recorder.calls();
    // The two calls can arrive in either order. Sorting puts the one without an error first, so
    // calls[0] is the answered request and calls[1] the cancelled one.
    std::sort(calls.begin(), calls.end(), [](const auto& a, const auto& b) { return !a.error && b.error; });
    EXPECT_EQ(calls[0].error, nullptr);
    EXPECT_EQ(calls[0].body(), "seen");
    ASSERT_TRUE(calls[0].response.has_value());
    EXPECT_EQ(calls[0].response->statusCode, 200);
    EXPECT_EQ(calls[1].errorCode(), Code::cancelled) << "a task never resumed is not started by the end";
    ASSERT_EQ(server.requests("/beacon").size(), 1u);
    EXPECT_EQ(server.requests("/beacon")[0].query, "e=video_load");
}

// Ends each session by an explicit call while it still exists. The endings differ in what becomes
// of the running task; a task created afterwards is cancelled under both.
TEST_F(SessionTests, EachEndingTreatsRunningAndLaterTasksItsOwnWay) {
    struct Case {
        const char* label;
        SessionEnding ending;
        bool runningTaskAnswered;
    };
    const Case cases[] = {
        {"cancel", SessionEnding::invalidateAndCancel, false},
        {"finish", SessionEnding::finishTasksAndInvalidate, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has paths of its own, so requests recorded for the first cannot satisfy the
        // wait or the count of the second.
        const std::string slow = std::string("/slow-") + c.label, after = std::string("/after-") + c.label;
        server.answer(slow, Answer::ok("late").delayed(0.3));
        auto session = Session::create(SessionConfiguration::defaultConfiguration(), nullptr, c.ending);
        CompletionRecorder running, later;
        session->dataTask(url(slow), running.completion())->resume();
        ASSERT_TRUE(server.waitForRequests(slow, 1, 5));
        if (c.ending == SessionEnding::finishTasksAndInvalidate) {
            session->finishTasksAndInvalidate();
        } else {
            session->invalidateAndCancel();
        }
        // Creating and resuming a task on an ended session is allowed. It completes with cancelled
        // and its request never reaches the server.
        session->dataTask(url(after), later.completion())->resume();
        ASSERT_TRUE(running.waitFor(1));
        ASSERT_TRUE(later.waitFor(1));
        // Comparing two truth values covers both cases in one line: the body must be "late" when
        // an answer is expected and must differ from it otherwise.
        EXPECT_EQ(running.first().body() == "late", c.runningTaskAnswered);
        EXPECT_EQ(running.first().errorCode() == Code::cancelled, !c.runningTaskAnswered);
        EXPECT_EQ(later.first().errorCode(), Code::cancelled);
        EXPECT_TRUE(server.requests(after).empty());
    }
}

TEST_F(SessionTests, TheSharedSessionCallsBackOffTheMainThread) {
    server.answer("/shared", Answer::ok("shared"));
    auto shared = Session::shared();
    // Repeated calls return the same session, so what one user does to it affects the others; that
    // is why ending it has no effect.
    EXPECT_EQ(shared, Session::shared());
    shared->invalidateAndCancel();  // ignored for the shared session
    auto call = fetch(*shared, Request(url("/shared")));
    EXPECT_EQ(call.body(), "shared");
    EXPECT_TRUE(call.onExpectedQueue);
}

TEST_F(SessionTests, ACallerSuppliedQueueReceivesTheCompletions) {
    server.answer("/q", Answer::ok("q"));
    auto queue = std::make_shared<dispatch::SerialQueue>("test.callbacks");
    auto session = Session::create(SessionConfiguration::defaultConfiguration(), queue);
    auto call = fetch(*session, Request(url("/q")));
    EXPECT_EQ(call.body(), "q");
    // fetch compares against session.callbackQueue(), so this holds when the completion ran on the
    // queue the session reports as its own.
    EXPECT_TRUE(call.onExpectedQueue);
}

// Completions on the main queue need the main loop to turn. The blocking wait of
// CompletionRecorder would keep the test thread from running them, so these tests use the loop of
// VirtualTimeTest instead.
class SessionMainQueueTests : public zuvo::test::VirtualTimeTest {
protected:
    zuvo::test::HttpTestServer server;
};

TEST_F(SessionMainQueueTests, WithTheMainQueueCompletionsRunOnTheMainThread) {
    server.answer("/main", Answer::ok("main"));
    auto session = Session::create(SessionConfiguration::defaultConfiguration(), mainCallbackQueue());
    bool onMain = false;
    std::string body;
    session->dataTask(*Url::fromString(server.url("/main")), [&](auto data, auto, auto) {
        onMain = dispatch::isMainThread();
        body.assign(data->begin(), data->end());
    })->resume();
    // Turning the loop on this thread is what runs the completion. It writes body and onMain on
    // the same thread that reads them, so neither needs a lock.
    ASSERT_TRUE(loop->runUntil([&] { return !body.empty(); }, 5));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(body, "main");
}

// Codes with a known phrase return it; the others fall back to the name of their hundred, so 299
// gives "Success" and 418 "Client Error". Values outside 100 to 599, such as 0 and 700, are
// unknown.
TEST(HttpResponseTests, StatusCodeTexts) {
    const std::vector<std::pair<int, std::string>> cases = {
        {200, "OK"}, {206, "Partial Content"}, {302, "Found"}, {401, "Unauthorized"},
        {403, "Forbidden"}, {404, "Not Found"}, {500, "Internal Server Error"},
        {503, "Service Unavailable"}, {299, "Success"}, {418, "Client Error"},
        {599, "Server Error"}, {199, "Informational"}, {0, "Unknown Status"}, {700, "Unknown Status"},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(HttpResponse::localizedString(code), text);
    }
}

}  // namespace
}  // namespace zuvo::net
