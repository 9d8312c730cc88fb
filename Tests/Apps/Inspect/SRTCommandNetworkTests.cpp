/*
 * Checks that the srt command prints downloaded cues as JSON, and answers a 404 with an error
 * object and exitFailure.
 */
#include "InspectRun.h"
#include "Support/HttpTestServer.h"

#include <nlohmann/json.hpp>

namespace zuvo::inspect::test {
namespace {

using Json = nlohmann::json;

TEST(SRTCommandNetworkTests, DownloadsAsTheDownloaderDoes) {
    zuvo::test::HttpTestServer server;
    server.answer("/en.srt", zuvo::test::HttpTestServer::Answer::ok("1\n00:00:01,000 --> 00:00:02,000\nHi\n"));
    server.answer("/gone.srt", zuvo::test::HttpTestServer::Answer::status(404));
    InspectRun inspect;
    ASSERT_EQ(inspect.run({"srt", server.url("/en.srt")}), exitOk) << inspect.err.str();
    // Times are printed in seconds, so 00:00:01,000 becomes 1.0, and the text loses its line end.
    EXPECT_EQ(Json::parse(inspect.out.str()), Json::parse(R"([{"text": "Hi", "start": 1.0, "end": 2.0}])"));
    EXPECT_EQ(inspect.run({"srt", server.url("/gone.srt")}), exitFailure);
    EXPECT_EQ(Json::parse(inspect.out.str()), Json::parse(R"({"error": "loadFailed"})"));
}

}  // namespace
}  // namespace zuvo::inspect::test
