/*
 * Checks the playlist model types directly, without parsing a document. M3U8Error is compared by
 * case name, description and equality; M3U8MediaPlaylist is filled by hand to test its sums and
 * index limits; M3U8MediaType is built from attribute dictionaries.
 */
#include <gtest/gtest.h>

#include <string>

#include "Packages/M3U8Handler/Model/M3U8Error.h"
#include "Packages/M3U8Handler/Model/M3U8MediaPlaylist.h"
#include "Packages/M3U8Handler/Model/M3U8MediaType.h"

namespace zuvo {
namespace {

TEST(M3U8ErrorTests, DescriptionsAndCaseNames) {
    // Each row holds an error, its case name and its full description. Errors made from a line end
    // their text with that line, here L, and the two empty-playlist errors take none.
    const std::tuple<M3U8Error, std::string, std::string> cases[] = {
        {M3U8Error::streamInfError("L"), "streamInfError",
         "Failed to parse program-id and bandwidth on master playlist. Line = L"},
        {M3U8Error::iFrameStreamError("L"), "iFrameStreamError",
         "Failed to parse EXT-X-I-FRAME-STREAM-INF on master playlist. Line = L"},
        {M3U8Error::mediaError("L"), "mediaError", "Failed to parse EXT-X-MEDIA on master playlist. Line = L"},
        {M3U8Error::versionError("L"), "versionError", "Failed to parse the version of media playlist. Line = L"},
        {M3U8Error::targetDurationError("L"), "targetDurationError",
         "Failed to parse the target duration of media playlist. Line = L"},
        {M3U8Error::mediaSequenceError("L"), "mediaSequenceError",
         "Failed to parse the media sequence in media playlist. Line = L"},
        {M3U8Error::segmentInfoError("L"), "segmentInfoError",
         "Failed to parse the segment duration and title. Line = L"},
        {M3U8Error::byterangeError("L"), "byterangeError", "Failed to parse byte range. Line = L"},
        {M3U8Error::discontinuityError("L"), "discontinuityError", "Failed to parse byte range. Line = L"},
        {M3U8Error::emptyMasterplaylist(), "emptyMasterplaylist", "Failed to parse playlists for master playlist"},
        {M3U8Error::emptyMediaplaylist(), "emptyMediaplaylist", "Failed to parse media playlist"},
    };
    for (const auto& [error, caseName, description] : cases) {
        EXPECT_EQ(error.caseName(), caseName);
        EXPECT_EQ(error.description(), description);
        EXPECT_EQ(error.typeName(), "M3U8Error");
    }
    // Equality needs both the same case and the same line; a difference in either one is enough to
    // make two errors unequal.
    EXPECT_EQ(M3U8Error::byterangeError("a"), M3U8Error::byterangeError("a"));
    EXPECT_NE(M3U8Error::byterangeError("a"), M3U8Error::discontinuityError("a"));
    EXPECT_NE(M3U8Error::byterangeError("a"), M3U8Error::byterangeError("b"));
    EXPECT_EQ(*M3U8Error::versionError("x").line(), "x");
    // line() returns a pointer, null for a case that carries no line, so check it before
    // dereferencing.
    EXPECT_EQ(M3U8Error::emptyMediaplaylist().line(), nullptr);
}

TEST(M3U8MediaPlaylistTests, DurationIndexingAndEmptiness) {
    M3U8MediaPlaylist playlist;
    EXPECT_FALSE(playlist.isEmpty());  // never empty without a path
    playlist.path = "v.m3u8";
    EXPECT_TRUE(playlist.isEmpty());
    // The middle segment has no duration. It adds nothing to the sum, 2.5 + 4 = 6.5, but still
    // counts as one of the three segments.
    for (const std::optional<float> duration : {std::optional(2.5f), std::optional<float>(), std::optional(4.0f)}) {
        auto segment = std::make_shared<M3U8MediaSegment>();
        segment->duration = duration;
        playlist.addSegment(segment);
    }
    EXPECT_FALSE(playlist.isEmpty());
    EXPECT_FLOAT_EQ(playlist.duration(), 6.5f);
    EXPECT_EQ(playlist.getSegmentCount(), 3);
    EXPECT_NE(playlist.getSegment(2), nullptr);
    EXPECT_EQ(playlist.getSegment(3), nullptr);
    EXPECT_EQ(playlist.getSegment(-1), nullptr);
}

TEST(M3U8MediaTypeTests, ParsesFromADictionary) {
    // Missing texts become empty strings and missing flags false. Flag values may be written in
    // lowercase, and 1 counts as yes, as FORCED shows below.
    EXPECT_EQ(M3U8MediaType::parse(M3U8Attributes{{"TYPE", "AUDIO"}, {"URI", "a.m3u8"}, {"AUTOSELECT", "yes"}}),
              M3U8MediaType::audio("", "", "", true, false, "a.m3u8"));
    EXPECT_EQ(M3U8MediaType::parse(M3U8Attributes{{"TYPE", "SUBTITLES"}, {"URI", "s"}, {"FORCED", "1"}}),
              M3U8MediaType::subtitles("", "", "", false, false, true, "s"));
    // A URI alone isn't enough, since this type gives no media type; nor is a supported type
    // without a URI, as the next check shows.
    EXPECT_EQ(M3U8MediaType::parse(M3U8Attributes{{"TYPE", "CLOSED-CAPTIONS"}, {"URI", "c"}}), std::nullopt);
    EXPECT_EQ(M3U8MediaType::parse(M3U8Attributes{{"TYPE", "AUDIO"}}), std::nullopt);
}

}  // namespace
}  // namespace zuvo
