/*
 * Runs the qualities and m3u8 commands against an HTTP server started by the test. A test first
 * registers an answer for a path, then passes server.url(path) to run() and checks the exit code
 * and the captured streams. The commands report a failed download differently: qualities prints a
 * JSON error to standard output, m3u8 writes a message to standard error. The time-out tests also
 * measure the elapsed time, with bounds far above the time-out to leave room for a slow machine.
 */
#include "InspectRun.h"
#include "Support/HttpTestServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>

namespace zuvo::inspect {
namespace {

using Json = nlohmann::ordered_json;
using zuvo::test::HttpTestServer;
using Answer = HttpTestServer::Answer;

// googletest builds a new fixture for each test, so each has its own server, and answers
// registered in one test are absent from the next.
class InspectOverHttp : public ::testing::Test, public test::InspectRun {
protected:
    HttpTestServer server;
};

// The first record stands for the master itself, with bandwidth 0, a size of 0 by 0 and the
// playlist text with its relative addresses made absolute. The variants follow by rising
// bandwidth, so lo (400000) comes before hi (800000) although the master lists hi first.
TEST_F(InspectOverHttp, QualitiesPrintsTheRecordsWithTheRewrittenMaster) {
    server.answer("/vod/master.m3u8",
                  Answer::ok("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\nhi.m3u8\n"
                             "#EXT-X-STREAM-INF:BANDWIDTH=400000\nlo.m3u8?i=416x234_400000\n"));
    ASSERT_EQ(run({"qualities", server.url("/vod/master.m3u8")}), exitOk) << err.str();
    const std::string vod = server.url("/vod/");
    Json expected = Json::array();
    expected.push_back({{"type", "auto"}, {"url", vod + "master.m3u8"}, {"bandwidth", 0},
                        {"resolution", {{"width", 0.0}, {"height", 0.0}}},
                        {"data", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\n" + vod +
                                     "hi.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=400000\n" + vod +
                                     "lo.m3u8?i=416x234_400000\n"}});
    // This variant has no RESOLUTION attribute; 416 by 234 comes from the i=416x234_400000 part of
    // its address.
    expected.push_back({{"type", "playlist"}, {"url", vod + "lo.m3u8?i=416x234_400000"}, {"bandwidth", 400000},
                        {"resolution", {{"width", 416.0}, {"height", 234.0}}}});
    expected.push_back({{"type", "playlist"}, {"url", vod + "hi.m3u8"}, {"bandwidth", 800000},
                        {"resolution", {{"width", 640.0}, {"height", 360.0}}}});
    EXPECT_EQ(Json::parse(out.str()), expected);
}

TEST_F(InspectOverHttp, QualitiesPrintsTheLoaderError) {
    server.answer("/missing.m3u8", Answer::status(404));
    // This media playlist has no #EXT-X-STREAM-INF line, so it downloads without an HTTP error and
    // then fails to parse as a master.
    server.answer("/media.m3u8", Answer::ok("#EXTINF:4,\na.ts\n"));
    EXPECT_EQ(run({"qualities", server.url("/missing.m3u8")}), exitFailure);
    EXPECT_EQ(Json::parse(out.str()), Json::parse(R"({"error": "http", "code": 404, "description": "Not Found"})"));
    EXPECT_EQ(run({"qualities", "--timeout", "5", server.url("/media.m3u8")}), exitFailure);
    EXPECT_EQ(Json::parse(out.str()),
              Json::parse(R"({"error": "parsingFailed", "underlying": "Failed to parse playlists for master playlist"})"));
    // A time-out that is not a number and an address that is not absolute are argument errors, so
    // they give exitUsage instead of a JSON error.
    EXPECT_EQ(run({"qualities", "--timeout", "soon", server.url("/media.m3u8")}), exitUsage);
    EXPECT_EQ(run({"qualities", "relative/master.m3u8"}), exitUsage);
}

TEST_F(InspectOverHttp, M3U8FetchesUrls) {
    server.answer("/live/index.m3u8", Answer::ok("#EXTINF:2,\nlive0.ts\n"));
    // The body is a readable playlist, so the status alone must make the command fail.
    server.answer("/gone.m3u8", Answer::status(410, "#EXTINF:2,\nx.ts\n"));
    ASSERT_EQ(run({"m3u8", server.url("/live/index.m3u8")}), exitOk) << err.str();
    EXPECT_EQ(Json::parse(out.str())["segments"][0]["path"], "live0.ts");
    EXPECT_EQ(run({"m3u8", server.url("/gone.m3u8")}), exitUsage);
    EXPECT_NE(err.str().find("HTTP 410 Gone"), std::string::npos) << err.str();
}

TEST_F(InspectOverHttp, ATricklingServerIsCutOffAtTheTimeOut) {
    // One byte every 50 ms: never idle for long, never done.
    server.answer("/trickle.m3u8", Answer::endless("#", 0.05));
    const std::pair<const char*, const char*> commands[] = {
        {"m3u8", "zuvo-inspect: The request timed out."},  // on standard error
        {"qualities", R"("error": "timeout")"},           // the loader's error, printed
    };
    for (const auto& [command, report] : commands) {
        SCOPED_TRACE(command);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_NE(run({command, "--timeout", "0.4", server.url("/trickle.m3u8")}), exitOk);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LT(seconds, 5) << "the download was not cut off";
        EXPECT_NE((out.str() + err.str()).find(report), std::string::npos) << out.str() << err.str();
    }
    EXPECT_EQ(run({"m3u8", "--timeout", "-1", server.url("/trickle.m3u8")}), exitUsage);
    // The option comes last and lacks its value, which brings up the usage text checked below.
    EXPECT_EQ(run({"m3u8", server.url("/trickle.m3u8"), "--timeout"}), exitUsage);
    EXPECT_NE(err.str().find("[--timeout SECONDS]"), std::string::npos);
}

TEST_F(InspectOverHttp, QualitiesTimeOutCoversTheParseAndTheRecordsNotOnlyTheTransfer) {
    // 600,000 variants (42 MB): on loopback the transfer takes a few tens of milliseconds, the
    // load itself seconds. The deadline itself is checked by the loader's own tests; here the
    // command must end in the time-out instead of printing the records.
    std::string master = "#EXTM3U\n";
    // Bandwidths run from 100000 to 699999 and each variant has its own address, so no two entries
    // are alike.
    for (int i = 0; i < 600000; ++i) {
        master += "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string(100000 + i) + ",RESOLUTION=1280x720\nv" +
                  std::to_string(i) + ".m3u8\n";
    }
    server.answer("/many/master.m3u8", Answer::ok(master, "application/vnd.apple.mpegurl"));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(run({"qualities", "--timeout", "0.25", server.url("/many/master.m3u8")}), exitFailure);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Json::parse rejects text after the first value, so this also shows that no record was
    // printed beside the error.
    EXPECT_EQ(Json::parse(out.str()), Json::parse(R"({"error": "timeout"})"));
    EXPECT_LT(seconds, 60) << "the load did not stop at its time-out";
}

}  // namespace
}  // namespace zuvo::inspect
