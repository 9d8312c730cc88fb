/*
 * Runs the inspect tool in-process on files written for the test and compares exit code, standard
 * output and standard error with what is expected. A test gives text to write(), which returns a
 * path, and passes that path to run(), which clears both captured streams first; an expectation on
 * out or err therefore speaks of the latest run. Results and provider errors are read back from
 * out as JSON, complaints about arguments or input are looked for in err.
 */
#include "InspectRun.h"
#include "Platform/Net/SessionConfiguration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zuvo::inspect {
namespace {

using Json = nlohmann::ordered_json;

class ContentCommandTests : public test::InspectFileTest {
protected:
    ContentCommandTests() : InspectFileTest(".json") {}
};

// The input mixes snake_case and camelCase keys, and both spellings are read. On the way get
// becomes GET, an empty body becomes null, and video_end (method PATCH) and the vtt subtitle are
// left out.
TEST_F(ContentCommandTests, PrintsTheDecodedContentWithTheModelsFieldNames) {
    auto file = write(R"({
        "playback": [{"stream_type": "vod", "stream_url": "http://cdn/v/master.m3u8", "is_live": false, "is_video": true, "is_audio": false}],
        "stat": [
            {"name": "video_load", "url_template": "http://s/load", "start": 0, "delay": 1.5, "count": 2, "method": "get", "body": ""},
            {"name": "video_end", "urlTemplate": "http://s/end", "start": 0, "delay": 0, "count": 1, "method": "PATCH", "body": ""},
            {"name": "video_start", "urlTemplate": "http://s/start", "start": 3, "delay": 0, "count": 1, "method": "POST", "body": "b"}],
        "subtitle": [
            {"title": "English", "type": "srt", "url": "http://s/en.srt", "language": "en"},
            {"title": "Web", "type": "vtt", "url": "http://s/en.vtt", "language": "en"}]
    })");
    ASSERT_EQ(run({"content", file}), exitOk) << err.str();
    auto expected = Json::parse(R"({
        "content": {"type": "hls", "url": "http://cdn/v/master.m3u8", "autoReduceStalling": true},
        "statistics": [
            {"name": "video_load", "urlTemplate": "http://s/load", "start": 0.0, "delay": 1.5, "count": 2, "method": "GET", "body": null},
            {"name": "video_start", "urlTemplate": "http://s/start", "start": 3.0, "delay": 0.0, "count": 1, "method": "POST", "body": "b"}],
        "subtitles": [{"title": "English", "type": "SRT", "url": "http://s/en.srt", "language": "en"}]
    })");
    // Objects of ordered_json compare as sequences, so the order of the keys counts too; 0 and 0.0
    // compare equal.
    EXPECT_EQ(Json::parse(out.str()), expected);
}

TEST_F(ContentCommandTests, PrintsMp4ContentWithItsLoopFlag) {
    auto file = write(R"({"playback": [{"streamType": "vod", "streamUrl": "http://cdn/a.mp4", "isLive": false,
        "isVideo": true, "isAudio": true}], "stat": [], "subtitle": []})");
    ASSERT_EQ(run({"content", file}), exitOk);
    EXPECT_EQ(Json::parse(out.str())["content"],
              Json::parse(R"({"type": "mp4", "url": "http://cdn/a.mp4", "loop": false})"));
}

// A provider error goes to standard output as an object with its case name, and the exit code is
// exitFailure, not exitUsage. An empty file gives data, whereas JSON that breaks off gives
// casting.
TEST_F(ContentCommandTests, PrintsTheProviderErrorCase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "data"},
        {"{\"playback\": [", "casting"},
        {R"({"playback": [], "stat": [], "subtitle": []})", "noPlayable"},
        {R"({"playback": [{"streamType": "vod", "streamUrl": "http://cdn/a.mpd", "isLive": false, "isVideo": true,
            "isAudio": false}], "stat": [], "subtitle": []})", "unsupported"},
    };
    for (const auto& [body, caseName] : cases) {
        SCOPED_TRACE(caseName);
        EXPECT_EQ(run({"content", write(body)}), exitFailure);
        EXPECT_EQ(Json::parse(out.str()), Json({{"error", caseName}}));
    }
}

TEST_F(ContentCommandTests, RejectsBadArgumentsAndUnknownCommands) {
    EXPECT_EQ(run({"content"}), exitUsage);
    EXPECT_EQ(run({"content", "/nonexistent/zuvo/answer.json"}), exitUsage);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
    EXPECT_EQ(run({"frobnicate"}), exitUsage);
    EXPECT_NE(err.str().find("content FILE"), std::string::npos);
    EXPECT_EQ(run({}), exitUsage);
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
TEST_F(ContentCommandTests, EveryFileCommandStopsAHugeOrEndlessInputAtTheLimitWithAnError) {
    // Read whole before, a 1 GiB file took gigabytes and /dev/zero ended in std::bad_alloc.
    std::string huge = write("");
    // One byte over 64 * 1024 * 1024 = 67108864 is the smallest size to refuse. resize_file needs
    // an existing file, hence the empty write() before it, which also registers the file for
    // removal.
    std::filesystem::resize_file(huge, net::defaultMaximumBodyBytes + 1);  // sparse: no disk used
    for (const char* command : {"content", "m3u8", "srt"}) {
        // /dev/zero has no end and no useful size to ask for, so the limit has to hold while
        // reading.
        for (const std::string& input : {std::string("/dev/zero"), huge}) {
            SCOPED_TRACE(std::string(command) + " " + input);
            EXPECT_EQ(run({command, input}), exitUsage);
            EXPECT_NE(err.str().find("is longer than the largest input allowed (67108864 bytes)"), std::string::npos)
                << err.str();
            EXPECT_EQ(out.str(), "");
        }
    }
}

}  // namespace zuvo::inspect
