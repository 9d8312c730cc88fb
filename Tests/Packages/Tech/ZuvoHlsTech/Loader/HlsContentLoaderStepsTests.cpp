/*
 * Checks the loader's individual steps on literal input, with no network or server: naming a
 * quality class, reading size and bandwidth from a URI, resolving a reference against the master,
 * composing a log line and rewriting the master's text. The steps build on common ideas, so the
 * quality names reappear in the log lines and the resolved URLs in both the log lines and the
 * rewritten playlist. Tables cover the boundaries and malformed input, while the longer texts are
 * compared whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LoaderSupport.h"
#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HLSDefaultQuality.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsContentLoader.h"

namespace zuvo {
namespace {

using test::bytes;

const Url kMaster = *Url::fromString("https://cdn.example.com/vod/master.m3u8");

TEST(HLSDefaultQualityTests, ClassesByAreaAndByBandwidth) {
    // The class follows from width times height, not from either side alone. The first two rows
    // sit on the lowest boundary: 37x27 covers 999 and is unknown, 40x25 covers 1000 and is LDlow.
    // A NaN side gives unknown.
    const std::pair<Size, std::string_view> areas[] = {
        {{37, 27}, "unknown"},   {{40, 25}, "LDlow"},     {{320, 283}, "LD"},       {{640, 360}, "SDlow"},
        {{854, 480}, "SD"},      {{1280, 720}, "HD"},     {{1920, 1080}, "fullHD"}, {{2560, 1440}, "ultraHD1440"},
        {{3840, 2160}, "ultraHD4k"}, {{NAN, 720}, "unknown"},
    };
    for (const auto& [size, name] : areas) {
        EXPECT_EQ(HLSDefaultQuality::quality(size).name(), name) << size.width << "x" << size.height;
    }
    // Pairs around a limit show that the upper bound belongs to the lower class: 400000 is still
    // LDlow and 400001 is LD, just as 12000000 is ultraHD1440 and 12000001 is ultraHD4k. Zero and
    // negative values count as unknown.
    const std::pair<std::int64_t, std::string_view> bandwidths[] = {
        {-5, "unknown"},      {0, "unknown"},   {1, "LDlow"},      {400000, "LDlow"},  {400001, "LD"},
        {800001, "SDlow"},    {1800000, "SD"},  {3500000, "HD"},   {8000000, "fullHD"}, {12000000, "ultraHD1440"},
        {12000001, "ultraHD4k"},
    };
    for (const auto& [bandwidth, name] : bandwidths) {
        EXPECT_EQ(HLSDefaultQuality::quality(bandwidth).name(), name) << bandwidth;
    }
}

TEST(HlsContentLoaderSteps, SizeAndBandwidthFromTheIQueryItem) {
    using Info = std::optional<std::pair<Size, std::int64_t>>;
    // The value is a size, an underscore and a bandwidth. Empty pieces and anything after the
    // bandwidth are ignored, so 1280x720__3500000_x gives 1280x720 and 3500000. The first i item
    // wins over later ones, and the name is case-sensitive. A missing part, a negative side or a
    // bandwidth that is no number rejects the whole value instead of giving half a result.
    const std::pair<std::optional<std::string>, Info> cases[] = {
        {"video/low.m3u8?i=640x360_1200000", Info{{{640, 360}, 1200000}}},
        {"v.m3u8?a=1&i=1280x720__3500000_x", Info{{{1280, 720}, 3500000}}},
        {"v.m3u8?i=1x1_5&i=2x2_6", Info{{{1, 1}, 5}}},
        {"v.m3u8?i=640x360", std::nullopt},
        {"v.m3u8?i=640_1200000", std::nullopt},
        {"v.m3u8?i=-640x360_1200000", std::nullopt},
        {"v.m3u8?i=640x360_fast", std::nullopt},
        {"v.m3u8?I=640x360_1200000", std::nullopt},
        {"v.m3u8?i", std::nullopt},
        {"v.m3u8", std::nullopt},
        {"bad path?i=640x360_1", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [path, info] : cases) {
        SCOPED_TRACE(path.value_or("<absent>"));
        EXPECT_EQ(HlsContentLoader::parseVideoInfo(path), info);
    }
    // Parts beyond the second are ignored, so 1x2x3 is 1 by 2, but x720x holds just one number and
    // therefore gives no size.
    EXPECT_EQ(HlsContentLoader::size("1x2x3"), (Size{1, 2}));
    EXPECT_EQ(HlsContentLoader::size("x720x"), std::nullopt);
}

TEST(HlsContentLoaderSteps, RelativeReferencesLandInTheMastersFolderWithTheirQueryAndNoFragment) {
    // The reference replaces the master's last path segment. Escapes such as %20 and %2F stay
    // encoded, since decoding them could name another resource; the fragment is dropped.
    const struct {
        const char* reference;
        const char* expected;
    } cases[] = {
        {"video/low.m3u8?i=640x360_1", "https://cdn.example.com/vod/video/low.m3u8?i=640x360_1"},
        {"chunklist-b600000.m3u8?wowzasessionid=123", "https://cdn.example.com/vod/chunklist-b600000.m3u8?wowzasessionid=123"},
        {"a%20b.m3u8?t=x%2Fy#frag", "https://cdn.example.com/vod/a%20b.m3u8?t=x%2Fy"},
        {"plain.m3u8", "https://cdn.example.com/vod/plain.m3u8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HlsContentLoader::supplySchemeIfNeeded(*Url::fromString(c.reference), kMaster).absoluteString(),
                  c.expected)
            << c.reference;
    }
    // A reference that already has a scheme comes back unchanged, and the master plays no part.
    EXPECT_EQ(HlsContentLoader::supplySchemeIfNeeded(*Url::fromString("http://other.example.com/a.m3u8?t=1"), kMaster)
                  .absoluteString(),
              "http://other.example.com/a.m3u8?t=1");
}

TEST(HlsContentLoaderSteps, LogLines) {
    M3U8MediaPlaylist full;
    full.bandwidth = 3500000;
    // The fractions show that the log truncates: 1280.9 by 720.2 is written as 1280x720.
    full.resolution = {1280.9, 720.2};
    full.codecs = "avc1.4d401f,mp4a.40.2";
    full.frameRate = 25;
    full.path = "hd/index.m3u8";
    EXPECT_EQ(HlsContentLoader::makeLogLine(full, kMaster),
              "name: HD, bandwidth: 3500000, resolution: RESOLUTION=1280x720, codecs: avc1.4d401f,mp4a.40.2, "
              "frame-rate: 25.0, url: https://cdn.example.com/vod/hd/index.m3u8");

    // A playlist with nothing set still gives a complete line, with null in place of each missing
    // value and unknown as the name.
    M3U8MediaPlaylist bare;
    EXPECT_EQ(HlsContentLoader::makeLogLine(bare, kMaster),
              "name: unknown, bandwidth: null, resolution: null, codecs: null, frame-rate: null, url: null");

    // With no resolution the name comes from the bandwidth, and 900000 falls into SDlow. The frame
    // rate is a float, yet it must print as 29.97 without rounding noise, and a path that is no
    // URL is logged as null.
    M3U8MediaPlaylist odd;
    odd.bandwidth = 900000;
    odd.frameRate = 29.97f;
    odd.path = "not a url";
    EXPECT_EQ(HlsContentLoader::makeLogLine(odd, kMaster),
              "name: SDlow, bandwidth: 900000, resolution: null, codecs: null, frame-rate: 29.97, url: null");

    // Once a size is present it outranks the bandwidth: the infinite area gives the top class
    // although 900000 alone gave SDlow.
    odd.resolution = {INFINITY, 720};
    // 58 is the length of the expected prefix and has to change along with it.
    EXPECT_EQ(HlsContentLoader::makeLogLine(odd, kMaster).substr(0, 58),
              "name: ultraHD4k, bandwidth: 900000, resolution: RESOLUTION");
    // Infinity has no integer value to truncate to, so it must appear as inf.
    EXPECT_NE(HlsContentLoader::makeLogLine(odd, kMaster).find("RESOLUTION=infx720"), std::string::npos);
}

// Only whole references are rewritten: a URI line or a quoted URI attribute whose text is one of
// the master's relative references. Text that merely contains one stays as it is.
TEST(HlsContentLoaderSteps, PrepareDataRewritesOnlyWholeReferences) {
    // The short name 1.m3u8 is planted where a plain search and replace would do damage: in a NAME
    // attribute, in a comment, inside 11.m3u8, at the end of an absolute URL and within a quoted
    // URI that contains a space.
    const std::string master =
        "#EXTM3U\r\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"1.m3u8\",URI=\"audio/1.m3u8\"\r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=100,AUDIO=\"a\"\r\n"
        "1.m3u8\r\n"
        "# 1.m3u8 is the low one\r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=200\r\n"
        "11.m3u8\r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=300\r\n"
        "https://other.example.com/1.m3u8\r\n"
        "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=10,URI=\"iframe 1.m3u8\",CODECS=\"x\"\r\n"
        "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=20,URI=\"i/1.m3u8\"\r\n";
    const auto parsed = M3U8ManifestBuilder().parseMasterPlaylistFromString(master);
    // The parsed playlist and the raw bytes must stem from the same text: one supplies the
    // references, the other is what gets rewritten.
    const auto data = HlsContentLoader::prepareData(kMaster, *parsed, bytes(master));
    EXPECT_EQ(std::string(data.begin(), data.end()),
              "#EXTM3U\r\n"
              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"1.m3u8\",URI=\"https://cdn.example.com/vod/audio/1.m3u8\"\r\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=100,AUDIO=\"a\"\r\n"
              "https://cdn.example.com/vod/1.m3u8\r\n"
              "# 1.m3u8 is the low one\r\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=200\r\n"
              "https://cdn.example.com/vod/11.m3u8\r\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=300\r\n"
              "https://other.example.com/1.m3u8\r\n"
              "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=10,URI=\"iframe 1.m3u8\",CODECS=\"x\"\r\n"
              "#EXT-X-I-FRAME-STREAM-INF:BANDWIDTH=20,URI=\"https://cdn.example.com/vod/i/1.m3u8\"\r\n");

    // A reference keeps its query and its escapes: the rewritten URI names the same resource.
    const std::string withQuery =
        "#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8?s=a b\n#EXT-X-STREAM-INF:BANDWIDTH=3\nv.m3u8?s=1\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=2\nlow%20rate.m3u8#t\n";
    // Here the URI with a raw space stays as it was, while the fragment #t survives, unlike in
    // supplySchemeIfNeeded. The variants also keep their written order of 1, 3, 2, because
    // rewriting does not sort.
    const auto queried = M3U8ManifestBuilder().parseMasterPlaylistFromString(withQuery);
    const auto rewritten = HlsContentLoader::prepareData(kMaster, *queried, bytes(withQuery));
    EXPECT_EQ(std::string(rewritten.begin(), rewritten.end()),
              "#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8?s=a b\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=3\nhttps://cdn.example.com/vod/v.m3u8?s=1\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=2\nhttps://cdn.example.com/vod/low%20rate.m3u8#t\n");

    // The byte 0xFF cannot occur in UTF-8, so the data is no text and has to come back byte for
    // byte, even though the playlist passed along does contain relative references.
    const std::vector<std::uint8_t> notText = {'#', 0xFF, '\n'};
    EXPECT_EQ(HlsContentLoader::prepareData(kMaster, *queried, notText), notText);
}

}  // namespace
}  // namespace zuvo
