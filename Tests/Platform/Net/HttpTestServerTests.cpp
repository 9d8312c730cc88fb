/*
 * Tests the HTTP server that other tests rely on, by sending it real requests through a session.
 * Each test sets the server up with a served directory or scripted answers, fetches paths with
 * get() or a hand-made task, and then looks at the response or at the requests the server
 * recorded. The fixture writes a small file tree before each test and removes it afterwards.
 */
#include "Platform/Net/Session.h"
#include "Support/HttpTestServer.h"

#include "CompletionRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zuvo::test {
namespace {

using Answer = HttpTestServer::Answer;
using net::test::CompletionRecorder;

class HttpTestServerTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The server member exists before SetUp() runs, so its port is known here. The port and
        // the random seed together keep the directories of test runs going on side by side apart.
        directory = std::filesystem::temp_directory_path() /
                    ("zuvo-http-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + std::to_string(server.port()));
        std::filesystem::create_directories(directory / "hls");
        std::ofstream(directory / "hls" / "seg.ts", std::ios::binary) << content();
        // Lies one level above "hls", the only directory that is served, so a request can reach it
        // only by climbing out.
        std::ofstream(directory / "secret.txt") << "outside";
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    static std::string content() {
        std::string text;
        // The alphabet repeats every 26 bytes, so a range that starts a few bytes off gives
        // different text.
        for (int i = 0; i < 1000; ++i) text += static_cast<char>('a' + i % 26);
        return text;
    }

    // Fetches one path and waits for its completion. Without a range no Range header is sent.
    CompletionRecorder::Call get(const std::string& path, std::optional<std::string> range = {}) {
        net::Request request(*Url::fromString(server.url(path)));
        if (range) request.setValue(*range, "Range");
        CompletionRecorder recorder;
        session->dataTask(request, recorder.completion())->resume();
        EXPECT_TRUE(recorder.waitFor());
        return recorder.first();
    }

    HttpTestServer server;
    std::shared_ptr<net::Session> session = net::Session::create();
    std::filesystem::path directory;
};

TEST_F(HttpTestServerTests, ServesFilesWithRangeRequests) {
    server.serveDirectory("/media", directory / "hls");

    auto whole = get("/media/seg.ts");
    EXPECT_EQ(whole.response->statusCode, 200);
    EXPECT_EQ(whole.body(), content());
    EXPECT_EQ(whole.response->value("Content-Type"), "video/mp2t");
    EXPECT_EQ(whole.response->value("Accept-Ranges"), "bytes");

    // Both ends of a byte range are included, so 10-19 is ten bytes, and the answer names the full
    // size of 1000.
    auto middle = get("/media/seg.ts", "bytes=10-19");
    EXPECT_EQ(middle.response->statusCode, 206);
    EXPECT_EQ(middle.body(), content().substr(10, 10));
    EXPECT_EQ(middle.response->value("Content-Range"), "bytes 10-19/1000");

    // A range with no end runs to the last byte, here 990 to 999.
    auto tail = get("/media/seg.ts", "bytes=990-");
    EXPECT_EQ(tail.response->statusCode, 206);
    EXPECT_EQ(tail.body(), content().substr(990));

    EXPECT_EQ(get("/media/none.ts").response->statusCode, 404);
    // These two try to climb out of the served directory, once with plain slashes and once with
    // the slashes escaped as %2F. Both must look like a file that does not exist.
    EXPECT_EQ(get("/media/../secret.txt").response->statusCode, 404);
    EXPECT_EQ(get("/media%2F..%2Fsecret.txt").response->statusCode, 404);
}

TEST_F(HttpTestServerTests, ScriptedAnswersRunInOrderAndTheLastRepeats) {
    server.answer("/flaky", std::vector<Answer>{Answer::status(500), Answer::ok("second"), Answer::ok("rest")});
    EXPECT_EQ(get("/flaky").response->statusCode, 500);
    EXPECT_EQ(get("/flaky").body(), "second");
    EXPECT_EQ(get("/flaky").body(), "rest");
    // The query plays no part in finding the script, and the last answer is used again for this
    // fourth request.
    EXPECT_EQ(get("/flaky?again=1").body(), "rest");
    EXPECT_EQ(get("/unscripted").response->statusCode, 404);
}

TEST_F(HttpTestServerTests, RecordsRequestsAndReportsScriptsNobodyAskedFor) {
    server.answer("/asked", Answer::ok("x"));
    server.answer("/never", Answer::ok("y"));

    // The escaped space in the query shows below that the server records the query without
    // decoding it.
    net::Request post(*Url::fromString(server.url("/asked?a=1&b=%20")));
    post.httpMethod = "POST";
    post.httpBody = std::vector<std::uint8_t>{'h', 'i'};
    post.setValue("yes", "X-Check");
    CompletionRecorder recorder;
    session->dataTask(post, recorder.completion())->resume();
    ASSERT_TRUE(recorder.waitFor());

    auto all = server.requests();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].method, "POST");
    EXPECT_EQ(all[0].path, "/asked");
    EXPECT_EQ(all[0].query, "a=1&b=%20");
    EXPECT_EQ(all[0].body, "hi");
    // The header was sent as "X-Check", so the lookup ignores case.
    EXPECT_EQ(all[0].header("x-check"), "yes");
    // Only scripts that were never requested are listed, which lets a test notice an answer it
    // prepared for nothing.
    EXPECT_EQ(server.unrequestedPaths(), std::vector<std::string>{"/never"});
}

}  // namespace
}  // namespace zuvo::test
