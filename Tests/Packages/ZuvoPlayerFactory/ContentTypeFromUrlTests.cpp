/*
 * Checks how a content type is picked from a URL's text and which settings and URL the picked type
 * carries.
 */
#include "Packages/ZuvoPlayerFactory/ContentTypeFromUrl.h"

#include <gtest/gtest.h>

namespace zuvo {
namespace {

TEST(ContentTypeFromUrlTests, TheUrlsPathDecidesIgnoringCaseAndQuery) {
    struct Case {
        const char* url;
        const char* expected;
    };
    // What counts is how the path ends, with or without a dot before m3u8 or mp4. The query is
    // left out both ways: `clip.mp4?quality=a.m3u8` stays mp4, and `stream?format=m3u8` gives
    // none.
    const Case cases[] = {
        {"http://h/live/master.m3u8", "hls"},
        {"http://h/live/MASTER.M3U8", "hls"},
        {"http://h/live/playlistm3u8", "hls"},
        {"http://h/live/master.m3u8?token=a.mp4", "hls"},
        {"http://h/clip.mp4?quality=a.m3u8", "mp4"},
        {"http://h/CLIP.Mp4", "mp4"},
        {"http://h/videomp4", "mp4"},
        {"http://h/manifest.mpd", "none"},
        {"http://h/stream?format=m3u8", "none"},
        {"http://h/", "none"},
        {"http://h/noextension", "none"},
    };
    for (const auto& c : cases) {
        auto picked = contentType(*Url::fromString(c.url));
        EXPECT_EQ(picked ? picked->caseName() : "none", c.expected) << c.url;
    }
}

TEST(ContentTypeFromUrlTests, HlsReducesStallingAndMp4DoesNotLoop) {
    auto url = *Url::fromString("http://h/a/b.M3U8");
    auto hls = contentType(url);
    ASSERT_TRUE(hls && hls->is<ContentType::Hls>());
    EXPECT_TRUE(hls->get<ContentType::Hls>()->autoReduceStalling);
    // Letter case is ignored for matching alone; the URL itself is handed on unchanged, and
    // further down the same holds for the query.
    EXPECT_EQ(hls->get<ContentType::Hls>()->url.absoluteString(), "http://h/a/b.M3U8");
    auto mp4 = contentType(*Url::fromString("http://h/a/b.mp4?x=1"));
    ASSERT_TRUE(mp4 && mp4->is<ContentType::Mp4>());
    EXPECT_FALSE(mp4->get<ContentType::Mp4>()->loop);
    EXPECT_EQ(mp4->get<ContentType::Mp4>()->url.absoluteString(), "http://h/a/b.mp4?x=1");
}

}  // namespace
}  // namespace zuvo
