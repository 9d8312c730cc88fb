/*
 * Runs complete loads through HlsContentLoader::load against a local HTTP server, with real
 * transfers and real time. LoadRun starts the load in its constructor, and the completion stores
 * the result under a mutex and wakes the test blocked in wait(). A test therefore has to script
 * the server's answers before it creates the run. Results are compared as text, covering statuses,
 * redirects, time-outs, the size limit, very long masters and refused connections.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "LoaderSupport.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsContentLoader.h"
#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/RunLoop.h"
#include "Support/HttpTestServer.h"

namespace zuvo {
namespace {

using test::HttpTestServer;
using Answer = HttpTestServer::Answer;

// Runs one load and waits (on the wall clock, the server being real) for its completion.
class LoadRun {
public:
    // The completion captures this, so the object has to stay alive and in place until it has run;
    // the mutex member already rules out copying and moving.
    LoadRun(const std::string& url, double requestTimeout,
            std::uint64_t maximumBodyBytes = net::defaultMaximumBodyBytes) {
        HlsContentLoader::load(
            *Url::fromString(url), requestTimeout,
            [this](Result<HlsContentLoader::Records, HlsError> result) {
                // The completion may arrive on another thread. Setting the three fields under one
                // lock means that a test woken by the result also sees the matching count and
                // thread flag.
                std::lock_guard lock(mutex_);
                ++calls_;
                onMainThread_ = dispatch::isMainThread();
                result_.emplace(std::move(result));
                // Notifying with the lock still held keeps the waiter from returning, and from
                // destroying this object, before notify_all is done.
                done_.notify_all();
            },
            maximumBodyBytes);
    }

    // A load that has not answered within `seconds` fails the test and reads as an unknown error.
    const Result<HlsContentLoader::Records, HlsError>& wait(int seconds = 10) {
        // Static because wait() returns a reference, which must outlive the call even when no
        // answer came.
        static const auto noAnswer = Result<HlsContentLoader::Records, HlsError>::failure(HlsError::unknown());
        std::unique_lock lock(mutex_);
        // The predicate covers a completion that ran before wait() was called, as well as spurious
        // wake-ups.
        const bool answered = done_.wait_for(lock, std::chrono::seconds(seconds), [&] { return result_.has_value(); });
        EXPECT_TRUE(answered) << "no answer within " << seconds << " s";
        // The reference points into this object and is valid only as long as the LoadRun is.
        return answered ? *result_ : noAnswer;
    }
    // Gives the completions counted so far, so it tells something about the load only after wait()
    // has returned.
    int calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    bool onMainThread() {
        std::lock_guard lock(mutex_);
        return onMainThread_;
    }

private:
    // Guards the result, the count and the thread flag, which the completion writes and the test
    // reads.
    std::mutex mutex_;
    std::condition_variable done_;
    std::optional<Result<HlsContentLoader::Records, HlsError>> result_;
    // Counted rather than kept as a flag, so that a completion called twice shows up as 2.
    int calls_ = 0;
    bool onMainThread_ = false;
};

// The server's address is known only once a test has started one, so the table holds a placeholder
// that is filled in at run time.
struct ServerCase {
    const char* name;
    Answer answer;
    std::string expected;  // test::describe(), with SERVER standing for the server's base URL
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class LoaderOverHttp : public testing::TestWithParam<ServerCase> {};

// The search starts again from the beginning after each replacement, so `base` must not itself
// contain "SERVER", or the loop would never end. The 6 is the length of that word.
std::string replaceServer(std::string text, const std::string& base) {
    for (std::size_t at; (at = text.find("SERVER")) != std::string::npos;) text.replace(at, 6, base);
    return text;
}

TEST_P(LoaderOverHttp, AnswersBecomeRecordsOrErrors) {
    HttpTestServer server;
    server.answer("/vod/master.m3u8", GetParam().answer);
    LoadRun run(server.url("/vod/master.m3u8"), 5);
    EXPECT_EQ(test::describe(run.wait()), replaceServer(GetParam().expected, server.url()));
    EXPECT_TRUE(server.unrequestedPaths().empty());
}

// The 404 row carries a valid playlist that must be ignored, while the same body under 401 is
// parsed. In the last row the two equal low.m3u8 entries collapse into one, which takes 1200000
// from its URI and moves ahead of hi.m3u8 although the master lists it later.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderOverHttp,
    testing::Values(
        ServerCase{"NotFound", Answer::status(404, "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n"), "error http 404 Not Found\n"},
        ServerCase{"Forbidden", Answer::status(403), "error http 403 Forbidden\n"},
        ServerCase{"ServerError", Answer::status(500), "error http 500 Internal Server Error\n"},
        ServerCase{"UnauthorizedWithAPlaylist", Answer::status(401, "#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n"),
                   "playlist SERVER/vod/a.m3u8 bw=1 res=0x0\n"},
        ServerCase{"MediaPlaylist", Answer::ok("#EXTM3U\n#EXTINF:4,\na.ts\n"), "error parsingFailed emptyMasterplaylist\n"},
        ServerCase{"RelativeAbsoluteDuplicateAndSizedByUri",
                   Answer::ok("#EXTM3U\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=2000000\nhttp://127.0.0.1:1/abs/hi.m3u8\n"
                              "#EXT-X-STREAM-INF:PROGRAM-ID=1\nvideo/low.m3u8?i=640x360_1200000\n"
                              "#EXT-X-STREAM-INF:PROGRAM-ID=1\nvideo/low.m3u8?i=640x360_1200000\n"),
                   "auto SERVER/vod/master.m3u8 res=0x0\n"
                   "playlist SERVER/vod/video/low.m3u8?i=640x360_1200000 bw=1200000 res=640x360\n"
                   "playlist http://127.0.0.1:1/abs/hi.m3u8 bw=2000000 res=0x0\n"}),
    [](const testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

// The test's thread is the main thread; the loader's completion must come on another one.
class LoaderOverHttpTransferOnMain : public testing::Test {
protected:
    // Makes the test's own thread the main one, so the thread flag recorded by LoadRun has a
    // meaning. The queue is process-wide, hence its removal in TearDown.
    void SetUp() override { dispatch::MainQueue::install(std::make_shared<dispatch::RunLoop>()); }
    void TearDown() override { dispatch::MainQueue::install(nullptr); }
};

TEST_F(LoaderOverHttpTransferOnMain, CompletesOffTheMainThreadWithTheRewrittenMaster) {
    // If this thread were not the main one, the check at the end that the completion ran elsewhere
    // would prove nothing.
    ASSERT_TRUE(dispatch::isMainThread());
    HttpTestServer server;
    const std::string body = "#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=1\r\nlo.m3u8\r\n#EXT-X-STREAM-INF:BANDWIDTH=2\r\nhi.m3u8\r\n";
    server.answer("/old/master.m3u8", Answer::redirect("/live/master.m3u8"));
    server.answer("/live/master.m3u8", Answer::ok(body));
    LoadRun run(server.url("/old/master.m3u8"), 5);
    const auto& result = run.wait();
    // Checked before value() is used, and prints the error if the load failed.
    ASSERT_TRUE(result.isSuccess()) << test::describe(result);
    const auto& records = result.value();
    // The automatic record plus the two variants; the indexing below depends on it.
    ASSERT_EQ(records.size(), 3u);
    // After a redirect the final URL is the master's: relative references resolve against it.
    const std::string live = server.url("/live/");
    EXPECT_EQ(records[0].type.url().absoluteString(), live + "master.m3u8");
    const auto& data = records[0].type.get<HlsQualityRecord::RecordType::Auto>()->data;
    // The automatic record carries the master's text with each variant URI made absolute.
    // Everything else, including the CRLF line ends, must stay as it was served, so "lo.m3u8"
    // becomes the /live/ address and its neighbours don't change.
    EXPECT_EQ(std::string(data.begin(), data.end()),
              "#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=1\r\n" + live + "lo.m3u8\r\n#EXT-X-STREAM-INF:BANDWIDTH=2\r\n" +
                  live + "hi.m3u8\r\n");
    EXPECT_EQ(records[1].type.url().absoluteString(), live + "lo.m3u8");
    EXPECT_FALSE(run.onMainThread());
    EXPECT_EQ(run.calls(), 1);
}

// The answer is held back past the request timeout of 0.3 s while wait() allows 10 s, so the error
// seen is the loader's own and not the fallback of LoadRun.
TEST(LoaderOverHttpTransfer, ATransferLongerThanTheRequestTimeoutTimesOut) {
    HttpTestServer server;
    server.answer("/slow/master.m3u8", Answer::ok("#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n").delayed(3));
    LoadRun run(server.url("/slow/master.m3u8"), 0.3);
    EXPECT_EQ(test::describe(run.wait()), "error timeout\n");
}

// The limit is inclusive: a body of exactly master.size() bytes loads, and one more byte fails.
TEST(LoaderOverHttpTransfer, AMasterLongerThanTheLimitStopsItsTransferAsANetworkError) {
    HttpTestServer server;
    const std::string master = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n";
    server.answer("/fits/master.m3u8", Answer::ok(master));
    server.answer("/long/master.m3u8", Answer::ok(master + "#"));
    // This body has no end, so an error can come only if the limit is applied during the transfer
    // and not after it.
    server.answer("/runaway/master.m3u8", Answer::endless("#EXT-X-STREAM-INF:BANDWIDTH=1\na.m3u8\n"));
    LoadRun fits(server.url("/fits/master.m3u8"), 5, master.size());
    EXPECT_EQ(test::describe(fits.wait()), "playlist " + server.url("/fits/a.m3u8") + " bw=1 res=0x0\n");
    for (const char* path : {"/long/master.m3u8", "/runaway/master.m3u8"}) {
        LoadRun run(server.url(path), 5, master.size());
        EXPECT_EQ(test::describe(run.wait()), "error network dataLengthExceedsMaximum\n") << path;
        EXPECT_EQ(run.calls(), 1);
    }
}

TEST(LoaderOverHttpTransfer, AMasterOfManyVariantsDropsItsDuplicatesInLinearTime) {
    // 300,000 entries: each of 100,000 variants twice, and a third one per bandwidth that only
    // its path tells apart. Comparing each entry with every kept one took minutes at this size.
    constexpr int variants = 100000;
    std::string master = "#EXTM3U\n", expected;
    auto entry = [](int i, const char* name) {
        return "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string(1000 + i) + "\n" + name + std::to_string(i) + ".m3u8\n";
    };
    // Two passes put each "v" duplicate 100,000 entries away from its first occurrence, so
    // comparing neighbours alone would not find it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < variants; ++i) master += entry(i, "v");
    }
    for (int i = 0; i < variants; ++i) master += entry(i, "w");
    HttpTestServer server;
    server.answer("/many/master.m3u8", Answer::ok(master, "application/vnd.apple.mpegurl"));
    expected = "auto " + server.url("/many/master.m3u8") + " res=0x0\n";
    for (int i = 0; i < variants; ++i) {
        // For i = 0 both v0.m3u8 and w0.m3u8 have bandwidth 1000 and must both stay, v first
        // because the master lists it earlier. That leaves 200,000 variant records behind the
        // automatic one.
        for (const char* name : {"v", "w"}) {
            expected += "playlist " + server.url("/many/") + name + std::to_string(i) + ".m3u8 bw=" +
                        std::to_string(1000 + i) + " res=0x0\n";
        }
    }
    // Parsing 300,000 entries is about twenty times slower under ThreadSanitizer's debug build.
#if defined(__SANITIZE_THREAD__)
    constexpr int ceilingSeconds = 240;
#else
    constexpr int ceilingSeconds = 40;
#endif
    // The request timeout is 20 s longer than the wait, so a load that is too slow fails on the
    // ceiling instead of as a time-out from the loader.
    LoadRun run(server.url("/many/master.m3u8"), ceilingSeconds + 20);
    EXPECT_EQ(test::describe(run.wait(ceilingSeconds)), expected);
}

// Nothing listens on the chosen port, so the connection is refused and the error must arrive
// through the completion like any other result.
TEST(LoaderOverHttpTransfer, ARefusedConnectionIsANetworkError) {
    LoadRun run("http://127.0.0.1:" + std::to_string(HttpTestServer::unusedPort()) + "/m.m3u8", 5);
    EXPECT_EQ(test::describe(run.wait()), "error network cannotConnectToHost\n");
}

}  // namespace
}  // namespace zuvo
