/*
 * Runs the srt command against a local HTTP server and checks how downloads turn into cues or
 * errors. A finished download is printed as JSON cues with times in seconds. An HTTP error and a
 * time-out both give exitFailure but different error names, loadFailed and load.
 */
#include "InspectRun.h"
#include "Support/HttpTestServer.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace zuvo::inspect::test {
namespace {

using Json = nlohmann::json;

TEST(SRTCommandNetworkTests, DownloadsAsTheDownloaderDoes) {
    zuvo::test::HttpTestServer server;
    server.answer("/en.srt", zuvo::test::HttpTestServer::Answer::ok("1\n00:00:01,000 --> 00:00:02,000\nHi\n"));
    server.answer("/gone.srt", zuvo::test::HttpTestServer::Answer::status(404));
    InspectRun inspect;
    ASSERT_EQ(inspect.run({"srt", server.url("/en.srt")}), exitOk) << inspect.err.str();
    EXPECT_EQ(Json::parse(inspect.out.str()), Json::parse(R"([{"text": "Hi", "start": 1.0, "end": 2.0}])"));
    EXPECT_EQ(inspect.run({"srt", server.url("/gone.srt")}), exitFailure);
    EXPECT_EQ(Json::parse(inspect.out.str()), Json::parse(R"({"error": "loadFailed"})"));
}

TEST(SRTCommandNetworkTests, ATricklingOrSilentServerIsCutOffAtTheTimeOut) {
    using Answer = zuvo::test::HttpTestServer::Answer;
    zuvo::test::HttpTestServer server;
    server.answer("/trickling.srt", Answer::endless("1", 0.1));
    // The delayed answer is a valid subtitle file, so waiting for it would make the command
    // succeed; the time-out has to come first.
    server.answer("/silent.srt", Answer::ok("1\n00:00:01,000 --> 00:00:02,000\nHi\n").delayed(30));
    for (const char* path : {"/trickling.srt", "/silent.srt"}) {
        SCOPED_TRACE(path);
        InspectRun inspect;
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(inspect.run({"srt", "--timeout", "1", server.url(path)}), exitFailure);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(Json::parse(inspect.out.str()), Json::parse(R"({"error": "load"})"));
        EXPECT_NE(inspect.err.str().find("timed out"), std::string::npos) << inspect.err.str();
        // The bound of 10 lies under the delay of 30, so a run that waited for the silent answer
        // would fail here.
        EXPECT_LT(took, 10) << "the time-out did not cover the whole download";
    }
}

}  // namespace
}  // namespace zuvo::inspect::test
