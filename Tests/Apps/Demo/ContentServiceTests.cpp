/*
 * Runs ContentService over real HTTP connections and checks what its clients get back. One test
 * resolves the sample hash through ZuvoProvider, then sends requests straight to the service's
 * origin and compares the callback's log. The others time a shutdown while a client still holds
 * its connection, and try a media folder that does not exist. Where the service starts, its origin
 * is read only afterwards.
 */
#include <gtest/gtest.h>

#include "ContentService.h"
#include "Support/SampleMedia.h"
#include "Support/VirtualTimeTest.h"

#include <Zuvo/Zuvo.h>
#include <httplib.h>

#include <atomic>
#include <future>
#include <mutex>

namespace zuvo::demo {
namespace {

struct Received {
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST(ContentService, TheSampleHashDecodesThroughTheKitsProvider) {
    // Declared before the service, so it is destroyed after it and the callback's reference stays
    // valid while the service shuts down.
    Received received;
    ContentService service(test::sampleMediaDir(), [&](const std::string& method, const std::string& target,
                                                        const std::string& body) {
        std::lock_guard lock(received.mutex);
        received.lines.push_back(method + " " + target + " " + body);
    });
    ASSERT_TRUE(service.start()) << service.error();

    std::promise<ProviderResult> answer;
    ZuvoProvider(ContentService::kSampleHash, std::nullopt, service.playBaseUrl())
        .retrieveContent([&](ProviderResult result) { answer.set_value(std::move(result)); });
    auto future = answer.get_future();
    // The bounded wait turns an answer that does not come into a failure after 10 s instead of a
    // hang.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const ProviderResult result = future.get();
    ASSERT_TRUE(result.isSuccess());
    const auto content = result.value();
    EXPECT_TRUE(content->content().is<ContentType::Hls>());
    EXPECT_EQ(content->content().description().find(service.origin() + "/media/hls/master.m3u8") != std::string::npos, true);
    ASSERT_EQ(content->statistics().size(), 3u);
    EXPECT_EQ(content->statistics()[0]->name(), "video_load");
    EXPECT_EQ(content->statistics()[2]->name(), "video_end");
    ASSERT_EQ(content->subtitles().size(), 2u);
    EXPECT_EQ(content->subtitles()[1]->language(), "ru");

    httplib::Client client(service.origin());
    const auto unknown = client.Get("/play/opt/other");
    // A result is false only when no response arrived; a 404 still counts as a response, so the
    // status needs its own check.
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    // Range ends are inclusive: 0-6 asks for seven bytes, exactly the length of "#EXTM3U".
    httplib::Headers range = {{"Range", "bytes=0-6"}};
    const auto master = client.Get("/media/hls/master.m3u8", range);
    ASSERT_TRUE(master);
    EXPECT_EQ(master->status, 206);
    EXPECT_EQ(master->body, "#EXTM3U");
    const auto posted = client.Post("/stat/video_start?content=x", "{\"e\":1}", "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 204);
    std::lock_guard lock(received.mutex);
    // Exact equality also proves that the hash lookup, the 404 and the ranged read added no lines,
    // and that the target keeps its query string.
    EXPECT_EQ(received.lines, (std::vector<std::string>{"POST /stat/video_start?content=x {\"e\":1}"}));
}

// The kit keeps its connections open between requests; the server's default keep-alive time
// is 5 s, so a stop that waited for them would take that long.
TEST(ContentService, StoppingEndsIdleKeptAliveConnectionsAtOnce) {
    // Held by pointer so that reset() can destroy the service inside the timed span while the
    // client lives on.
    auto service = std::make_unique<ContentService>(test::sampleMediaDir(), nullptr);
    ASSERT_TRUE(service->start()) << service->error();
    httplib::Client client(service->origin());
    client.set_keep_alive(true);
    const auto master = client.Get("/media/hls/master.m3u8");
    ASSERT_TRUE(master);
    ASSERT_EQ(master->status, 200);
    const auto start = std::chrono::steady_clock::now();
    service.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    // The client's own connection to the port is not one the service accepted: it stays the
    // client's, and the next request fails cleanly instead of reaching a stopped server.
    EXPECT_FALSE(client.Get("/media/hls/master.m3u8"));
}

TEST(ContentService, WithoutSampleMediaItRefusesToStart) {
    ContentService service("/nonexistent/zuvo-media", nullptr);
    EXPECT_FALSE(service.start());
    EXPECT_NE(service.error().find("/nonexistent/zuvo-media"), std::string::npos);
}

}  // namespace
}  // namespace zuvo::demo
