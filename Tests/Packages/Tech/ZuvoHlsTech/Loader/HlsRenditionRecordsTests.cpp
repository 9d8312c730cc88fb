/*
 * Feeds master playlists as text to the loader's completion handler and checks the quality records
 * that come out, without a network request. With several variants the automatic record comes first
 * and the fixed ones follow by rising bandwidth; a fixed one whose variant names rendition groups
 * carries a small master of its own. Other tests call HlsMasterLines directly, which finds
 * variants and renditions in the text, tells audio-only variants, removes variants and switches
 * the default audio. Expected texts are compared exactly in many places, so attribute order and
 * line endings matter.
 */
#include <gmock/gmock.h>

#include <string>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"
#include "LoaderSupport.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsContentLoader.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsMasterLines.h"

namespace zuvo {
namespace {

using test::bytes;
using ::testing::HasSubstr;
using ::testing::Not;

// The query is there to be seen again: a relative URI without a query of its own is expected to
// come out with "?token=7".
const Url kMasterUrl = *Url::fromString("https://cdn.example.com/vod/master.m3u8?token=7");

std::string text(const std::vector<std::uint8_t>& data) { return {data.begin(), data.end()}; }

// Stands in for a finished request: status 200, the master's URL as the response URL and no
// transport error, so a failure can only come from the body.
Result<HlsContentLoader::Records, HlsError> answer(const std::string& body) {
    const net::HttpResponse response(200, kMasterUrl, {});
    return HlsContentLoader::handleTaskCompletion(bytes(body), response, nullptr);
}

// Two audio groups, a subtitle group, and variants naming different groups.
const std::string kGrouped =
    "#EXTM3U\n"
    "#EXT-X-VERSION:7\n"
    "#EXT-X-INDEPENDENT-SEGMENTS\n"
    "#EXT-X-SESSION-DATA:DATA-ID=\"x\",URI=\"session.json\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"lo\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"/audio/lo/en.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"lo\",NAME=\"Русский\",LANGUAGE=\"ru\",URI=\"../audio/lo/ru.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"hi\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"//media.example.com/hi/en.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",LANGUAGE=\"en\",URI=\"subs/en.m3u8\"\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=320x180,CODECS=\"avc1.4d400d,mp4a.40.2\",AUDIO=\"lo\"\n"
    "v/low.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=640x360,CODECS=\"avc1.4d401e,mp4a.40.2\",AUDIO=\"hi\",SUBTITLES=\"subs\"\n"
    "/v/high.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=600000,RESOLUTION=480x270\n"
    "v/muxed.m3u8\n";

// A fixed quality's master keeps the version and independent-segments tags, the renditions of the
// groups its variant names and that one variant, and drops the session data and other groups. URIs
// become absolute: "../audio/lo/ru.m3u8" under /vod/ turns into /audio/lo/ru.m3u8 with the token,
// while the one on media.example.com gets no token. The 600000 variant names no group, so its
// master is empty.
TEST(HlsRenditionRecords, EachFixedQualityPlaysAMasterOfItselfWithTheRenditionsItNames) {
    const auto result = answer(kGrouped);
    ASSERT_TRUE(result.isSuccess()) << test::describe(result);
    const auto& records = result.value();
    ASSERT_EQ(records.size(), 4u) << test::describe(result);
    using Playlist = HlsQualityRecord::RecordType::Playlist;
    // Listed by rising bandwidth, as the records are expected, although the playlist names 900000
    // before 600000.
    const struct {
        std::int64_t bandwidth;
        std::string url;
        std::string master;  // empty: the media playlist plays as it is
    } cases[] = {
        {300000, "https://cdn.example.com/vod/v/low.m3u8?token=7",
         "#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-INDEPENDENT-SEGMENTS\n"
         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"lo\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"https://cdn.example.com/audio/lo/en.m3u8?token=7\"\n"
         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"lo\",NAME=\"Русский\",LANGUAGE=\"ru\",URI=\"https://cdn.example.com/audio/lo/ru.m3u8?token=7\"\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=320x180,CODECS=\"avc1.4d400d,mp4a.40.2\",AUDIO=\"lo\"\n"
         "https://cdn.example.com/vod/v/low.m3u8?token=7\n"},
        {600000, "https://cdn.example.com/vod/v/muxed.m3u8?token=7", ""},
        {900000, "https://cdn.example.com/v/high.m3u8?token=7",
         "#EXTM3U\n#EXT-X-VERSION:7\n#EXT-X-INDEPENDENT-SEGMENTS\n"
         "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"hi\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"https://media.example.com/hi/en.m3u8\"\n"
         "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",LANGUAGE=\"en\",URI=\"https://cdn.example.com/vod/subs/en.m3u8?token=7\"\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=640x360,CODECS=\"avc1.4d401e,mp4a.40.2\",AUDIO=\"hi\",SUBTITLES=\"subs\"\n"
         "https://cdn.example.com/v/high.m3u8?token=7\n"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Record 0 is the automatic one, so case i belongs to record i + 1; the size check above
        // keeps this index in range.
        const auto& record = records[i + 1];
        SCOPED_TRACE(c.bandwidth);
        ASSERT_TRUE(record.type.is<Playlist>());
        EXPECT_EQ(record.bandwidth, c.bandwidth);
        EXPECT_EQ(record.type.url().absoluteString(), c.url);
        EXPECT_EQ(text(record.type.get<Playlist>()->master), c.master);
    }
    // The automatic record's text holds absolute URIs as well, for renditions and for variants.
    const std::string automatic = text(records[0].type.get<HlsQualityRecord::RecordType::Auto>()->data);
    EXPECT_THAT(automatic, HasSubstr("URI=\"https://cdn.example.com/audio/lo/en.m3u8?token=7\""));
    EXPECT_THAT(automatic, HasSubstr("\nhttps://cdn.example.com/v/high.m3u8?token=7\n"));
}

// A lone variant gets no automatic record, so its audio group can reach the player only through
// the master of its fixed record.
TEST(HlsRenditionRecords, OneVideoVariantWithAnAudioGroupStillCarriesItsAudio) {
    const auto result = answer(
        "#EXTM3U\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"Main\",DEFAULT=YES,URI=\"audio.m3u8\"\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=500000,RESOLUTION=640x360,AUDIO=\"a\"\n"
        "video.m3u8\n");
    ASSERT_TRUE(result.isSuccess());
    ASSERT_EQ(result.value().size(), 1u) << "no automatic record for one variant";
    const auto master = text(result.value()[0].type.get<HlsQualityRecord::RecordType::Playlist>()->master);
    EXPECT_THAT(master, HasSubstr("URI=\"https://cdn.example.com/vod/audio.m3u8?token=7\""));
    EXPECT_THAT(master, HasSubstr("\nhttps://cdn.example.com/vod/video.m3u8?token=7\n"));
}

// Guards against quadratic growth. A master with 400 renditions and 400 variants has about 54,000
// bytes, but copying the group of about 26,000 bytes into a master for each variant would take
// some 10 million.
TEST(HlsRenditionRecords, ManyVariantsNamingOneLargeGroupStayWithinABoundedCopy) {
    std::string master = "#EXTM3U\n";
    for (int i = 0; i < 400; ++i) {
        master += "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"n" + std::to_string(i) + "\",URI=\"a" +
                  std::to_string(i) + ".m3u8\"\n";
    }
    for (int i = 0; i < 400; ++i) {
        master += "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string(1000 + i) + ",RESOLUTION=64x64,AUDIO=\"a\"\nv" +
                  std::to_string(i) + ".m3u8\n";
    }
    const auto result = answer(master);
    ASSERT_TRUE(result.isSuccess());
    ASSERT_EQ(result.value().size(), 401u);
    std::size_t copied = 0;
    // Variants left without a master of their own add 0 here, so the sum measures just the copied
    // text.
    for (const auto& record : result.value()) {
        using Playlist = HlsQualityRecord::RecordType::Playlist;
        if (record.type.is<Playlist>()) copied += record.type.get<Playlist>()->master.size();
    }
    // The lower bound keeps the limit from being met by dropping the audio of all variants. The
    // upper one comes to about 280,000 bytes here, room for some ten copies of the group.
    EXPECT_GT(copied, 0u) << "the first variants keep their audio";
    EXPECT_LE(copied, 4 * master.size() + 64 * 1024) << "not a copy of the group per variant (" << 400 * 400 * 40 << " bytes)";
}

// The variants text alternates an attribute list and a URI, one per line, and audioOnly holds one
// flag for each such pair in the same order.
struct AudioOnlyCase {
    const char* name;
    std::string variants;  // EXT-X-STREAM-INF attribute lists and URIs
    std::vector<bool> audioOnly;
};

// Codecs are looked at before the resolution: a video codec makes a variant a picture even when it
// lacks the RESOLUTION another one has. A missing resolution counts as a sign only if some other
// variant has one, and a codec such as "wvtt" settles nothing.
TEST(HlsRenditionRecords, TellsAudioOnlyVariants) {
    // Stands in front of each case; it matters where a variant's URI is this rendition's own
    // "audio/en.m3u8", which marks that variant as audio-only.
    const std::string media =
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"en\",URI=\"audio/en.m3u8\"\n";
    const AudioOnlyCase cases[] = {
        {"ByCodecs", "BANDWIDTH=1,CODECS=\"mp4a.40.2\"\na.m3u8\nBANDWIDTH=2,CODECS=\"avc1.64001f,mp4a.40.2\"\nb.m3u8\n",
         {true, false}},
        {"CodecsInAnyCaseAndBlanks", "BANDWIDTH=1,CODECS=\"ec-3, Opus\"\na.m3u8\nBANDWIDTH=2,CODECS=\"HVC1.1.6.L93\"\nb.m3u8\n",
         {true, false}},
        {"NoResolutionAmongVariantsThatHaveOne", "BANDWIDTH=1\na.m3u8\nBANDWIDTH=2,RESOLUTION=640x360\nb.m3u8\n",
         {true, false}},
        {"NoResolutionAnywhereIsNoSign", "BANDWIDTH=1\na.m3u8\nBANDWIDTH=2\nb.m3u8\n", {false, false}},
        {"AVideoCodecWinsOverAMissingResolution",
         "BANDWIDTH=1,CODECS=\"avc1.42c00c\"\na.m3u8\nBANDWIDTH=2,RESOLUTION=640x360\nb.m3u8\n", {false, false}},
        {"TheAudioRenditionsOwnPlaylist", "BANDWIDTH=1,AUDIO=\"a\"\naudio/en.m3u8\nBANDWIDTH=2,AUDIO=\"a\"\nb.m3u8\n",
         {true, false}},
        {"UnknownCodecsDecideNothing", "BANDWIDTH=1,CODECS=\"wvtt\"\na.m3u8\nBANDWIDTH=2\nb.m3u8\n", {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string master = "#EXTM3U\n" + media;
        for (const auto& line : splitDroppingEmpty(c.variants, '\n')) {
            // A line containing ".m3u8" is taken for a URI and kept, and any other gets the tag in
            // front. An attribute list in a case must therefore not contain that text.
            master += line.find(".m3u8") != std::string_view::npos ? std::string(line) + "\n"
                                                                   : "#EXT-X-STREAM-INF:" + std::string(line) + "\n";
        }
        const auto lines = HlsMasterLines::parse(master);
        ASSERT_EQ(lines.variants().size(), c.audioOnly.size());
        for (std::size_t i = 0; i < c.audioOnly.size(); ++i) {
            EXPECT_EQ(lines.isAudioOnly(lines.variants()[i]), c.audioOnly[i]) << lines.variants()[i].uri;
        }
    }
}

// The mixed master loses its audio-only variant from the records and from the automatic text, down
// to its bandwidth. The master with nothing but audio variants keeps both, since dropping them
// would leave nothing to play.
TEST(HlsRenditionRecords, AudioOnlyVariantsBesideVideoOnesAreLeftOutOnceAndAnAudioOnlyMasterStays) {
    auto log = std::make_shared<test::LoaderLog>();
    Logger::addDestination(log);
    const auto mixed = answer(
        "#EXTM3U\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.2\"\naudio.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=320x180\nlow.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=640x360\nhigh.m3u8\n");
    // The first variant has no RESOLUTION while the second does, which alone would mark it as
    // audio-only. The 416x234 in its URI keeps it, giving the automatic record and two fixed ones.
    const auto sizedByUri = answer(
        "#EXTM3U\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=400000\nlow.m3u8?i=416x234_400000\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=640x360\nhigh.m3u8\n");
    const auto audioOnly = answer(
        "#EXTM3U\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.2\"\nlow.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=128000,CODECS=\"mp4a.40.2\"\nhigh.m3u8\n");
    // Read while the destination is still attached; the call waits for queued log lines, so those
    // of all three answers are in.
    const auto entries = log->entries();
    Logger::removeDestination(log);

    const std::string base = "https://cdn.example.com/vod/";
    EXPECT_EQ(test::describe(mixed), "auto " + kMasterUrl.absoluteString() + " res=0x0\n"
                                     "playlist " + base + "low.m3u8?token=7 bw=300000 res=320x180\n"
                                     "playlist " + base + "high.m3u8?token=7 bw=900000 res=640x360\n");
    const auto automatic = text(mixed.value()[0].type.get<HlsQualityRecord::RecordType::Auto>()->data);
    EXPECT_THAT(automatic, Not(HasSubstr("audio.m3u8")));
    EXPECT_THAT(automatic, Not(HasSubstr("64000")));
    EXPECT_THAT(automatic, HasSubstr(base + "low.m3u8?token=7"));
    EXPECT_EQ(test::describe(audioOnly), "auto " + kMasterUrl.absoluteString() + " res=0x0\n"
                                         "playlist " + base + "low.m3u8?token=7 bw=64000 res=0x0\n"
                                         "playlist " + base + "high.m3u8?token=7 bw=128000 res=0x0\n");
    EXPECT_EQ(sizedByUri.value().size(), 3u) << "a size in the URI is a picture: " << test::describe(sizedByUri);
    int leftOut = 0;
    for (const auto& entry : entries) {
        if (entry.key != "HlsContentLoader.info.audioOnlyVariantsLeftOut") continue;
        ++leftOut;
        // The arguments are the number of variants left out and the URI as the master wrote it,
        // not made absolute.
        EXPECT_EQ(entry.params, (std::vector<std::string>{"1", "audio.m3u8"}));
    }
    EXPECT_EQ(leftOut, 1) << "one line for the mixed master, none for the audio-only one";
}

// All four bodies fail with the same underlying error, and the flag tells them apart. An "#EXTINF"
// at the start of a line is enough, with either line ending, but not one inside a line of HTML; a
// master without variants is not a media playlist either.
TEST(HlsRenditionRecords, AMediaPlaylistFailsAsParsingNotingWhatItIs) {
    const struct {
        const char* body;
        bool isMediaPlaylist;
    } cases[] = {
        {"#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nseg0.ts\n#EXT-X-ENDLIST\n", true},
        {"#EXTM3U\r\n#EXTINF:2.0,\r\nseg0.ts\r\n", true},
        {"<html>#EXTINF:2.0,</html>", false},
        {"#EXTM3U\n#EXT-X-VERSION:3\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto result = answer(c.body);
        ASSERT_TRUE(result.isFailure());
        ASSERT_TRUE(result.error().is<HlsError::ParsingFailed>());
        EXPECT_EQ(result.error().get<HlsError::ParsingFailed>()->isMediaPlaylist, c.isMediaPlaylist);
        EXPECT_EQ(result.error().underlyingError()->caseName(), "emptyMasterplaylist");
    }
}

// The second argument of variant() is a place to try first and must not change the answer.
// "a.m3u8" stands at places 0 and 2, and trying 2 still has to give the first one, with
// BANDWIDTH=1 and AUDIO="x".
TEST(HlsRenditionRecords, AVariantsLinesAreTheFirstWithItsUriWhicheverPlaceIsTriedFirst) {
    const auto lines = HlsMasterLines::parse(
        "#EXTM3U\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=1,AUDIO=\"x\"\na.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=2\nb.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=3\na.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=4\nc.m3u8\n");
    ASSERT_EQ(lines.variants().size(), 4u);
    for (const char* uri : {"a.m3u8", "b.m3u8", "c.m3u8", "missing.m3u8"}) {
        const auto* first = lines.variant(uri);
        // Runs to size + 1, here 5, so places past the end of the four variants are tried too and
        // must do no harm.
        for (std::size_t hint = 0; hint <= lines.variants().size() + 1; ++hint) {
            EXPECT_EQ(lines.variant(uri, hint), first) << uri << " tried at " << hint;
        }
    }
    EXPECT_EQ(lines.variant("a.m3u8", 2)->line, "#EXT-X-STREAM-INF:BANDWIDTH=1,AUDIO=\"x\"");
    EXPECT_EQ(lines.variant("missing.m3u8", 0), nullptr);
}

// The blank line between the tag and the URI of "mid" goes with them. "high" ends the text without
// a line break, and the result still ends with the line break of "low", so the other lines keep
// their bytes.
TEST(HlsRenditionRecords, RemovingAVariantTakesItsTwoLinesAndNothingElse) {
    const std::string master =
        "#EXTM3U\r\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"en\",URI=\"http://h/a.m3u8\"\r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=1\r\nhttp://h/low.m3u8\r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=2\r\n\r\nhttp://h/mid.m3u8\r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=3\r\nhttp://h/high.m3u8";
    EXPECT_EQ(HlsMasterLines::removingVariants(master, {"http://h/mid.m3u8", "http://h/high.m3u8"}),
              "#EXTM3U\r\n"
              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"en\",URI=\"http://h/a.m3u8\"\r\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=1\r\nhttp://h/low.m3u8\r\n");
    // This URI belongs to an audio rendition, and the removal matches URIs of variants only.
    EXPECT_EQ(HlsMasterLines::removingVariants(master, {"http://h/a.m3u8"}), master) << "renditions stay";
}

// Covers the three edits of DEFAULT: the former default turns from YES to NO, a chosen rendition
// without the attribute gets it appended, and one with DEFAULT=NO has it changed in place. Both
// audio groups are switched, so the choice holds whichever group a variant names.
TEST(HlsRenditionRecords, ChoosingAnAudioRenditionMakesItTheDefaultOfEachGroup) {
    const std::string master =
        "#EXTM3U\r\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"lo\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"a\"\r\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"lo\",NAME=\"Русский\",LANGUAGE=\"ru\",URI=\"b\"\r\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"hi\",DEFAULT=NO,NAME=\"Русский\",LANGUAGE=\"ru\",URI=\"c\"\r\n"
        "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"s\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"d\"\r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=1,AUDIO=\"lo\"\r\nv.m3u8";
    EXPECT_EQ(HlsMasterLines::choosingAudio(master, "Русский", "ru"),
              "#EXTM3U\r\n"
              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"lo\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=NO,URI=\"a\"\r\n"
              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"lo\",NAME=\"Русский\",LANGUAGE=\"ru\",URI=\"b\",DEFAULT=YES\r\n"
              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"hi\",DEFAULT=YES,NAME=\"Русский\",LANGUAGE=\"ru\",URI=\"c\"\r\n"
              "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"s\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"d\"\r\n"
              "#EXT-X-STREAM-INF:BANDWIDTH=1,AUDIO=\"lo\"\r\nv.m3u8")
        << "subtitles and the variants stay";
    // Compares parsed flags instead of text, because switching back need not restore the first
    // wording: an appended attribute may stay as DEFAULT=NO.
    const auto defaults = [](const std::string& text) {
        std::vector<bool> flags;
        const auto lines = HlsMasterLines::parse(text);
        for (const auto& rendition : lines.renditions()) flags.push_back(rendition.isDefault);
        return flags;
    };
    // The "hi" group has no English rendition, yet its Russian one loses the default, which leaves
    // that group without one. The last flag is the subtitle rendition's, which neither choice
    // touches.
    EXPECT_EQ(defaults(HlsMasterLines::choosingAudio(HlsMasterLines::choosingAudio(master, "Русский", "ru"), "English", "en")),
              (std::vector<bool>{true, false, false, true}))
        << "choosing back";
}

}  // namespace
}  // namespace zuvo
