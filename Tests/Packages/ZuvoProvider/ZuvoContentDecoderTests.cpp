/*
 * Checks how the bytes of a content-service answer become content, statistics and subtitles, or
 * one of the provider's errors. Most tests build a body, run it through decodeZuvoContent and then
 * compare both the result and the captured log lines, because some records are dropped with a
 * warning and others silently. The key conversion that lets a body use snake case is tested first
 * by itself. No network is involved here.
 */
#include "Packages/ZuvoProvider/SnakeCaseKeys.h"
#include "Packages/ZuvoProvider/ZuvoContentDecoder.h"

#include "ProviderTestSupport.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

using test::bytes;
using test::contentJson;

class ZuvoContentDecoderTests : public test::ProviderLogTest {};

TEST(SnakeCaseKeysTests, ConvertsSnakeCaseToCamelCase) {
    // Underscores at either end are kept, and the parts between them are joined: the first in
    // lower case, the later ones capitalised, empty ones skipped. So "Stream_URL_x" splits into
    // Stream, URL and x and gives "streamUrlX", while "_stream_url" keeps its leading underscore.
    // A key with no underscore between two parts is returned untouched, which is why "StreamUrl"
    // keeps its capital although "Stream_URL_x" loses it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"stream_url", "streamUrl"},   {"url_template", "urlTemplate"}, {"is_live", "isLive"},
        {"streamUrl", "streamUrl"},    {"STREAM_URL", "streamUrl"},     {"Stream_URL_x", "streamUrlX"},
        {"_stream_url", "_streamUrl"}, {"stream_url__", "streamUrl__"}, {"stream__url", "streamUrl"},
        {"__", "__"},                  {"_private", "_private"},        {"StreamUrl", "StreamUrl"},
        {"", ""},
    };
    for (const auto& [key, converted] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(convertFromSnakeCase(key), converted);
    }
}

TEST_F(ZuvoContentDecoderTests, PicksTheContentTypeFromTheStreamUrlsSuffixCaseSensitively) {
    struct Case {
        std::string url;
        std::string expected;  // the content's description, or the error case
    };
    // The type follows from the last characters of the whole string, not from a parsed path. That
    // is why "playlistm3u8" passes without a dot and "?file=a.m3u8" counts as hls, while a query
    // or fragment after the extension makes the stream unsupported. A relative address is accepted
    // too.
    const std::vector<Case> cases = {
        {"http://h/v/movie.mp4", "mp4"},
        {"http://h/v/master.m3u8", "hls"},
        {"http://h/v/playlistm3u8", "hls"},
        {"http://h/v/moviemp4", "mp4"},
        {"video/relative.mp4", "mp4"},
        {"http://h/v/movie.mp4?token=1", "unsupported"},
        {"http://h/v/movie.MP4", "unsupported"},
        {"http://h/v/master.M3U8", "unsupported"},
        {"http://h/v/master.m3u8#t=10", "unsupported"},
        {"http://h/v/manifest.mpd", "unsupported"},
        {"http://h/v/?file=a.m3u8", "hls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto result = decodeZuvoContent(bytes(contentJson(c.url)));
        // A failed result has no content to look at, so this branch ends the case here.
        if (c.expected == "unsupported") {
            ASSERT_TRUE(result.isFailure());
            EXPECT_TRUE(result.error().is<ProviderError::Unsupported>());
            continue;
        }
        ASSERT_TRUE(result.isSuccess());
        auto content = result.value()->content();
        EXPECT_EQ(content.caseName(), c.expected);
        // At most one of the two blocks runs for a case; the name compared above tells which one.
        // Each also checks that the address comes through unchanged and what the default playback
        // option is: no looping for mp4, automatic stall reduction for hls.
        if (auto mp4 = content.get<ContentType::Mp4>()) {
            EXPECT_FALSE(mp4->loop);
            EXPECT_EQ(mp4->url.absoluteString(), c.url);
        }
        if (auto hls = content.get<ContentType::Hls>()) {
            EXPECT_TRUE(hls->autoReduceStalling);
            EXPECT_EQ(hls->url.absoluteString(), c.url);
        }
    }
    EXPECT_TRUE(logLines().empty());  // an unsupported stream is not logged
}

TEST_F(ZuvoContentDecoderTests, KeepsKnownMethodsAndSrtSubtitlesInOrder) {
    const std::string stat = R"([
        {"name": "video_load", "urlTemplate": "http://s/load", "start": 0, "delay": 1.5, "count": 1, "method": "GET", "body": ""},
        {"name": "video_start", "urlTemplate": "http://s/start", "start": 2.5, "delay": 0, "count": 3, "method": "post", "body": "{\"a\":1}"},
        {"name": "video_end", "urlTemplate": "http://s/end", "start": 0, "delay": 0, "count": 1, "method": "PUT", "body": "x"},
        {"name": "video_end", "urlTemplate": "http://s/end2", "start": 0, "delay": 0, "count": 2.0, "method": "Post", "body": ""}
    ])";
    // "SRT" and "srt" are both kept, and the vtt record between them is dropped, so the German
    // record moves up to index 1.
    const std::string subtitle = R"([
        {"title": "English", "type": "SRT", "url": "http://s/en.srt", "language": "en"},
        {"title": "Web", "type": "vtt", "url": "http://s/en.vtt", "language": "en"},
        {"title": "Deutsch", "type": "srt", "url": "http://s/de.srt", "language": "de"}
    ])";
    auto result = decodeZuvoContent(bytes(contentJson("http://h/master.m3u8", stat, subtitle)));
    ASSERT_TRUE(result.isSuccess());
    auto statistics = result.value()->statistics();
    ASSERT_EQ(statistics.size(), 3u);
    EXPECT_EQ(statistics[0]->name(), "video_load");
    EXPECT_EQ(statistics[0]->method(), HTTPMethod::get);
    EXPECT_EQ(statistics[0]->body(), std::nullopt);
    EXPECT_DOUBLE_EQ(statistics[0]->delay(), 1.5);
    EXPECT_EQ(statistics[1]->method(), HTTPMethod::post);
    // Inside the raw string the backslashes belong to the JSON, so the decoder removes them and
    // the body holds plain quotes.
    EXPECT_EQ(statistics[1]->body(), R"({"a":1})");
    EXPECT_DOUBLE_EQ(statistics[1]->start(), 2.5);
    EXPECT_EQ(statistics[1]->count(), 3);
    EXPECT_EQ(statistics[2]->urlTemplate(), "http://s/end2");
    EXPECT_EQ(statistics[2]->method(), HTTPMethod::post);
    EXPECT_EQ(statistics[2]->count(), 2);

    auto subtitles = result.value()->subtitles();
    ASSERT_EQ(subtitles.size(), 2u);
    EXPECT_EQ(subtitles[0]->title(), "English");
    EXPECT_EQ(subtitles[1]->title(), "Deutsch");
    EXPECT_EQ(subtitles[1]->type(), SubtitleType::SRT);
    EXPECT_EQ(subtitles[1]->url(), "http://s/de.srt");
    EXPECT_EQ(subtitles[1]->language(), "de");
    // The dropped PUT record leaves no trace; the vtt record one warning with its type as sent.
    EXPECT_EQ(logLines(), std::vector<std::string>{
                              R"(W|ZuvoProvider|ZuvoProvider.parse.subtitleType.failed ["vtt"])"});
}

TEST_F(ZuvoContentDecoderTests, KeysMayBeWrittenInSnakeCase) {
    // The key styles are mixed on purpose: "IS_AUDIO" has to become isAudio just as "is_live"
    // becomes isLive. Single words such as "stat" contain no underscore and pass through
    // unchanged.
    const std::string body = R"({"playback": [{"stream_type": "vod", "stream_url": "http://h/a.mp4",
        "is_live": false, "is_video": true, "IS_AUDIO": false}],
        "stat": [{"name": "video_load", "url_template": "http://s/l", "start": 0, "delay": 0,
                  "count": 1, "method": "GET", "body": ""}],
        "subtitle": []})";
    auto result = decodeZuvoContent(bytes(body));
    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.value()->content().caseName(), "mp4");
    ASSERT_EQ(result.value()->statistics().size(), 1u);
    EXPECT_EQ(result.value()->statistics()[0]->urlTemplate(), "http://s/l");
}

TEST_F(ZuvoContentDecoderTests, OnlyTheFirstPlaybackRecordCounts) {
    // The first address ends in m3u8 but contains spaces, so it does not give a playable stream.
    // The second record would decode by itself, and the expected failure shows that it is not used
    // as a fallback. The vtt subtitle is there as a probe: had the subtitles been read, a second
    // warning would appear in the log.
    const std::string body = R"({"playback": [
        {"streamType": "vod", "streamUrl": "http://h/not a url.m3u8", "isLive": false, "isVideo": true, "isAudio": false},
        {"streamType": "vod", "streamUrl": "http://h/fine.m3u8", "isLive": false, "isVideo": true, "isAudio": false}],
        "stat": [], "subtitle": [{"title": "t", "type": "vtt", "url": "u", "language": "l"}]})";
    auto result = decodeZuvoContent(bytes(body));
    ASSERT_TRUE(result.isFailure());
    EXPECT_TRUE(result.error().is<ProviderError::NoPlayable>());
    // The playable check comes before the subtitle records are looked at.
    EXPECT_EQ(logLines(), std::vector<std::string>{"W|ZuvoProvider|ZuvoProvider.parse.playable.failed []"});
}

TEST_F(ZuvoContentDecoderTests, BodiesThatDoNotFitTheSchemaFailAsCasting) {
    // A record that is valid by itself, so a case built around it fails only for the reason in its
    // name.
    const std::string record = R"({"streamType": "vod", "streamUrl": "http://h/a.m3u8", "isLive": false, "isVideo": true, "isAudio": false})";
    // Broken JSON and well-formed JSON of the wrong shape end in the same error. "truncated" stops
    // after 40 characters, in the middle of the streamUrl key, and "isLive as a string" replaces
    // the first false in the body, which is isLive's. A broken second playback record still fails
    // the whole body, although only the first one is used for playing. The 200000 nested brackets
    // must also come back as an ordinary failure, where a parser that recurses without a limit
    // could exhaust the stack.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not JSON", "this is not json"},
        {"truncated", contentJson("http://h/a.m3u8").substr(0, 40)},
        {"empty object", "{}"},
        {"null document", "null"},
        {"array document", "[]"},
        {"missing subtitle", R"({"playback": [)" + record + R"(], "stat": []})"},
        {"null subtitle", R"({"playback": [)" + record + R"(], "stat": [], "subtitle": null})"},
        {"playback not an array", R"({"playback": )" + record + R"(, "stat": [], "subtitle": []})"},
        {"isLive as a string", contentJson("http://h/a.m3u8").replace(contentJson("http://h/a.m3u8").find("false"), 5, "\"false\"")},
        {"streamUrl null", R"({"playback": [{"streamType": "vod", "streamUrl": null, "isLive": false, "isVideo": true, "isAudio": false}], "stat": [], "subtitle": []})"},
        {"streamType missing", R"({"playback": [{"streamUrl": "http://h/a.m3u8", "isLive": false, "isVideo": true, "isAudio": false}], "stat": [], "subtitle": []})"},
        {"second playback record broken", R"({"playback": [)" + record + R"(, {"streamUrl": 1}], "stat": [], "subtitle": []})"},
        {"count with a fraction", contentJson("http://h/a.m3u8", R"([{"name": "n", "urlTemplate": "u", "start": 0, "delay": 0, "count": 1.5, "method": "GET", "body": ""}])")},
        {"start as a string", contentJson("http://h/a.m3u8", R"([{"name": "n", "urlTemplate": "u", "start": "0", "delay": 0, "count": 1, "method": "GET", "body": ""}])")},
        {"body null", contentJson("http://h/a.m3u8", R"([{"name": "n", "urlTemplate": "u", "start": 0, "delay": 0, "count": 1, "method": "GET", "body": null}])")},
        {"subtitle language missing", contentJson("http://h/a.m3u8", "[]", R"([{"title": "t", "type": "SRT", "url": "u"}])")},
        {"capitalised key", R"({"Playback": [)" + record + R"(], "stat": [], "subtitle": []})"},
        {"invalid UTF-8", contentJson("http://h/\xff.m3u8")},
        {"deeply nested", std::string(200000, '[') + std::string(200000, ']')},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        auto result = decodeZuvoContent(bytes(body));
        ASSERT_TRUE(result.isFailure());
        // Asserted rather than expected, because the next line reads the type out of this very
        // error case.
        ASSERT_TRUE(result.error().is<ProviderError::Casting>());
        EXPECT_EQ(result.error().get<ProviderError::Casting>()->type, "Response");
    }
    auto lines = logLines();
    // Each case logs exactly one line, in table order. The assertion must come before lines[5] is
    // read, since that index relies on it.
    ASSERT_EQ(lines.size(), cases.size());
    for (const auto& line : lines) {
        // A search with rfind at position 0 tests for a prefix. The text after it is the decoder's
        // own description, which differs from case to case.
        EXPECT_EQ(line.rfind(R"(W|ZuvoProvider|ZuvoProvider.parse.failed ["Response", ")", 0), 0u) << line;
    }
    // Index 5 is "missing subtitle", so the description must name the absent key. Its quotes carry
    // a backslash because the log prints the description as a quoted string.
    EXPECT_NE(lines[5].find("\\\"subtitle\\\""), std::string::npos) << lines[5];
}

TEST_F(ZuvoContentDecoderTests, AHugeBodyDecodes) {
    // Each record takes about 120 characters, so 50000 of them make a body of roughly 6 MB.
    std::string stat = "[";
    constexpr int count = 50000;
    for (int i = 0; i < count; ++i) {
        // The comma goes before every record but the first, since JSON allows none after the last.
        if (i) stat += ",";
        stat += R"({"name": "video_load", "urlTemplate": "http://s/)" + std::to_string(i) +
                R"(", "start": 0, "delay": 0, "count": 1, "method": "GET", "body": ""})";
    }
    stat += "]";
    auto result = decodeZuvoContent(bytes(contentJson("http://h/a.m3u8", stat)));
    ASSERT_TRUE(result.isSuccess());
    ASSERT_EQ(result.value()->statistics().size(), static_cast<std::size_t>(count));
    // Each address ends in its record's index, so finding 49999 at the back shows that the end of
    // the list arrived and kept its place.
    EXPECT_EQ(result.value()->statistics().back()->urlTemplate(), "http://s/" + std::to_string(count - 1));
}

}  // namespace
}  // namespace zuvo
