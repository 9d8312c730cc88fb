/*
 * Feeds playlist files to the m3u8 command and compares the printed JSON with the expected model,
 * for master and media playlists. The kind is found from the content unless --master or --media
 * forces it. Parse problems are reported in the "errors" array with exitOk, whereas missing or
 * unreadable input gives exitUsage and a message on standard error.
 */
#include "InspectRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zuvo::inspect {
namespace {

using Json = nlohmann::ordered_json;

class M3U8CommandTests : public test::InspectFileTest {
protected:
    M3U8CommandTests() : InspectFileTest(".m3u8") {}
};

TEST_F(M3U8CommandTests, PrintsAMasterWithTheModelsFieldNames) {
    // Lines end in CRLF here, and no carriage return may reach the parsed values. The subtitles
    // entry has no AUTOSELECT or DEFAULT, so both are expected as false, and "forced" is expected
    // only on that entry.
    const auto file = write(
        "#EXTM3U\r\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aac\",NAME=\"English\",LANGUAGE=\"en\",AUTOSELECT=YES,DEFAULT=YES,URI=\"a/en.m3u8\"\r\n"
        "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"Deutsch\",LANGUAGE=\"de\",FORCED=NO,URI=\"s/de.m3u8\"\r\n"
        "#EXT-X-STREAM-INF:PROGRAM-ID=1,BANDWIDTH=1280000,RESOLUTION=1280x720,FRAME-RATE=29.970,CODECS=\"avc1.4d401f,mp4a.40.2\"\r\n"
        "v720.m3u8\r\n"
        "#EXT-X-I-FRAME-STREAM-INF:AVERAGE-BANDWIDTH=80000,BANDWIDTH=90000,RESOLUTION=1280x720,CODECS=\"avc1.4d401f\",URI=\"i720.m3u8\"\r\n");
    ASSERT_EQ(run({"m3u8", file}), exitOk) << err.str();
    EXPECT_EQ(Json::parse(out.str()), Json::parse(R"({
        "playlists": [{"programId": 1, "bandwidth": 1280000, "resolution": {"width": 1280.0, "height": 720.0},
                       "path": "v720.m3u8", "version": null, "targetDuration": null, "mediaSequence": null,
                       "codecs": "avc1.4d401f,mp4a.40.2", "frameRate": 29.97, "segments": [], "errors": []}],
        "mediaTypes": [
            {"type": "audio", "groupID": "aac", "language": "en", "name": "English", "autoselect": true,
             "byDefault": true, "uri": "a/en.m3u8"},
            {"type": "subtitles", "groupID": "subs", "language": "de", "name": "Deutsch", "autoselect": false,
             "byDefault": false, "forced": false, "uri": "s/de.m3u8"}],
        "iframes": [{"averageBandwidth": 80000, "bandwidth": 90000, "codecs": "avc1.4d401f",
                     "resolution": {"width": 1280.0, "height": 720.0}, "urlPath": "i720.m3u8"}],
        "errors": []
    })"));
}

TEST_F(M3U8CommandTests, PrintsAMediaPlaylistWithItsSegments) {
    // The title keeps its own comma, since only the first one ends the duration. Sequence numbers
    // count up from the media sequence, so the segments get 7 and 8. The byte range 700@0 becomes
    // length 700 and start 0 for the first segment and does not carry over to the second. The byte
    // 0xFF is not valid UTF-8 and must come out as U+FFFD.
    const auto file = write(
        "#EXTM3U\n#EXT-X-VERSION:4\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:7\n"
        "#EXTINF:9.009,Chapter 1, part 2\n#EXT-X-BYTERANGE:700@0\nseg0.ts\n"
        "#EXT-X-DISCONTINUITY\n#EXTINF:4,\nseg1.ts?token=\xFF\n#EXT-X-ENDLIST\n");
    ASSERT_EQ(run({"m3u8", file}), exitOk) << err.str();
    EXPECT_EQ(Json::parse(out.str()), Json::parse(R"({
        "programId": 0, "bandwidth": null, "resolution": {"width": 0.0, "height": 0.0}, "path": null,
        "version": 4, "targetDuration": 10, "mediaSequence": 7, "codecs": null, "frameRate": null,
        "segments": [
            {"duration": 9.009, "sequence": 7, "subrangeLength": 700, "subrangeStart": 0,
             "title": "Chapter 1, part 2", "discontinuity": false, "path": "seg0.ts"},
            {"duration": 4.0, "sequence": 8, "subrangeLength": null, "subrangeStart": null,
             "title": "", "discontinuity": true, "path": "seg1.ts?token=\ufffd"}],
        "errors": []
    })"));
}

TEST_F(M3U8CommandTests, OptionsForceTheKindAndErrorsAreTheirTexts) {
    const auto media = write("#EXTM3U\n#EXTINF:4,\na.ts\n");
    // Forcing the wrong kind still exits with exitOk, so a caller has to look at "errors" to
    // notice the mismatch.
    ASSERT_EQ(run({"m3u8", "--master", media}), exitOk);
    EXPECT_EQ(Json::parse(out.str())["errors"], Json::parse(R"(["Failed to parse playlists for master playlist"])"));
    const auto master = write("#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8\n");
    // The option follows the file here and precedes it above; both orders must be accepted.
    ASSERT_EQ(run({"m3u8", master, "--media"}), exitOk);
    EXPECT_EQ(Json::parse(out.str())["errors"], Json::parse(R"(["Failed to parse media playlist"])"));
    // With no option the stream tag alone marks this as a master, even though the text lacks the
    // #EXTM3U line.
    ASSERT_EQ(run({"m3u8", "file://" + master}), exitOk);
    EXPECT_EQ(Json::parse(out.str())["playlists"].size(), 1u);
}

TEST_F(M3U8CommandTests, RejectsBadArguments) {
    EXPECT_EQ(run({"m3u8"}), exitUsage);
    EXPECT_NE(err.str().find("usage: zuvo-inspect m3u8"), std::string::npos);
    EXPECT_EQ(run({"m3u8", "/nonexistent/zuvo/x.m3u8"}), exitUsage);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace zuvo::inspect
