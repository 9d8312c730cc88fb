#include "Platform/Media/Gst/GstErrorMapping.h"
#include "Platform/Media/Gst/Playbin.h"
#include "Platform/Media/MediaError.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

namespace zuvo::media::gst {
namespace {

TEST(GstMappingTests, TheHttpStatusIsReadFromTheSourcesDebugText) {
    EXPECT_EQ(httpStatusIn("../ext/soup/gstsouphttpsrc.c(1683): gst_soup_http_src_parse_status (): /GstPlayBin3:"
                           "playbin3-0/GstSoupHTTPSrc:souphttpsrc0:\nFile not found (404), URL: http://127.0.0.1:1/a, "
                           "Redirect to: (NULL)"),
              404);
    EXPECT_EQ(httpStatusIn("Forbidden (403), URL: http://h/x"), 403);
    EXPECT_EQ(httpStatusIn("gstbasesrc.c(3132): streaming stopped, reason error (-5)"), 0);
    EXPECT_EQ(httpStatusIn("qtdemux.c(123): something (123), URL"), 0) << "not an HTTP status";
}

TEST(GstMappingTests, ErrorsKeepTheStatusInTheirDescription) {
    GError* error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND, "File not found");
    auto fromDebug = mediaErrorFrom(error, "File not found (404), URL: http://127.0.0.1/x.mp4, Redirect to: (NULL)",
                                    "http://127.0.0.1/x.mp4");
    EXPECT_NE(fromDebug->description().find("HTTP 404 Not Found"), std::string::npos) << fromDebug->description();
    auto withoutDebug = mediaErrorFrom(error, nullptr, "http://127.0.0.1/x.mp4");
    EXPECT_NE(withoutDebug->description().find("HTTP 404"), std::string::npos);
    auto file = std::dynamic_pointer_cast<const MediaError>(mediaErrorFrom(error, nullptr, "file:///nope.mp4"));
    EXPECT_EQ(file->code(), MediaError::Code::notFound);
    EXPECT_EQ(file->description().find("HTTP"), std::string::npos);
    g_error_free(error);
}

TEST(GstMappingTests, HlsAndTheCustomSchemeGoToPlaybin3AndFilesToPlaybin) {
    auto element = [](const char* text) { return Playbin::elementFor(*Url::fromString(text)); };
    EXPECT_EQ(element("http://127.0.0.1/hls/master.m3u8"), Playbin::Element::playbin3);
    EXPECT_EQ(element("http://127.0.0.1/hls/v0/INDEX.M3U8?token=1"), Playbin::Element::playbin3);
    EXPECT_EQ(element("tech.zuvo.custom.scheme://127.0.0.1/master"), Playbin::Element::playbin3);
    EXPECT_EQ(element("http://127.0.0.1/mp4/short.mp4"), Playbin::Element::playbin);
    EXPECT_EQ(element("file:///tmp/a.mp4"), Playbin::Element::playbin);
}

}  // namespace
}  // namespace zuvo::media::gst
