/*
 * Checks how GStreamer's errors, URLs and sources are translated into the kit's own types. The
 * tests of status parsing, error mapping and element choice work on literal input and start no
 * pipeline. The two that create elements go through the sanitizer skip and ensureInitialized
 * before their first GStreamer call. A registered scheme stays known for the whole process, so
 * each of those two uses a scheme name of its own and does not depend on the order of the tests.
 */
#include "Platform/Media/Gst/CustomSchemeSource.h"
#include "Platform/Media/Gst/GstErrorMapping.h"
#include "Platform/Media/Gst/GstRuntime.h"
#include "Platform/Media/Gst/Playbin.h"
#include "Platform/Media/MediaError.h"
#include "GstSanitizerSkip.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

namespace zuvo::media::gst {
namespace {

// The status is the bracketed number in front of the URL, not the first one in the text: the first
// sample holds 1683, a source line, before 404. The result is 0 when there is no status, and 123
// is turned down even though it stands in the right place.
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
    // One error serves all three calls and is freed at the end, so mediaErrorFrom must neither
    // free nor keep it.
    GError* error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND, "File not found");
    auto fromDebug = mediaErrorFrom(error, "File not found (404), URL: http://127.0.0.1/x.mp4, Redirect to: (NULL)",
                                    "http://127.0.0.1/x.mp4");
    EXPECT_NE(fromDebug->description().find("HTTP 404 Not Found"), std::string::npos) << fromDebug->description();
    // Without debug text the 404 can come only from the NOT_FOUND code together with the http URL.
    // The file URL below has the same code and must not mention HTTP.
    auto withoutDebug = mediaErrorFrom(error, nullptr, "http://127.0.0.1/x.mp4");
    EXPECT_NE(withoutDebug->description().find("HTTP 404"), std::string::npos);
    auto file = std::dynamic_pointer_cast<const MediaError>(mediaErrorFrom(error, nullptr, "file:///nope.mp4"));
    EXPECT_EQ(file->code(), MediaError::Code::notFound);
    EXPECT_EQ(file->description().find("HTTP"), std::string::npos);
    g_error_free(error);
}

TEST(GstMappingTests, TheContentTypeChoosesTheElementAndTheUrlOnlyWhenNoneIsGiven) {
    struct Case {
        const char* url;
        AssetContentType type;
        Playbin::Element element;
    };
    using E = Playbin::Element;
    using T = AssetContentType;
    for (auto c : {
             // With no type given, the path decides: upper case and a trailing query do not
             // matter, and "playlistm3u8" counts even without a dot. A custom scheme without an
             // extension is taken for HLS too. An m3u8 found only in the query does not count, so
             // "stream?format=m3u8" gets playbin until the type says hls.
             Case{"http://127.0.0.1/hls/master.m3u8", T::unspecified, E::playbin3},
             Case{"http://127.0.0.1/hls/v0/INDEX.M3U8?token=1", T::unspecified, E::playbin3},
             Case{"http://127.0.0.1/live/playlistm3u8", T::unspecified, E::playbin3},
             Case{"http://127.0.0.1/radio/list.m3u", T::unspecified, E::playbin3},
             Case{"tech.zuvo.custom.scheme://127.0.0.1/master", T::unspecified, E::playbin3},
             Case{"http://127.0.0.1/mp4/short.mp4", T::unspecified, E::playbin},
             Case{"file:///tmp/a.mp4", T::unspecified, E::playbin},
             Case{"http://127.0.0.1/stream?format=m3u8", T::unspecified, E::playbin},
             Case{"http://127.0.0.1/stream?format=m3u8", T::hls, E::playbin3},
             Case{"http://127.0.0.1/video/42", T::hls, E::playbin3},
             Case{"http://127.0.0.1/hls/master.m3u8", T::file, E::playbin},
             Case{"tech.zuvo.custom.scheme://127.0.0.1/clip", T::file, E::playbin},
         }) {
        auto url = *Url::fromString(c.url);
        EXPECT_EQ(Playbin::elementFor(c.type, url), c.element) << c.url << " as " << static_cast<int>(c.type);
        // Whatever the input type, the resolved one must be definite, also where the URL gives no
        // hint.
        EXPECT_NE(resolvedContentType(c.type, url), T::unspecified) << c.url;
    }
}

TEST(GstMappingTests, ACustomSchemeIsReadByTheKitsSourceAndNoSchemeOfGStreamersIsTakenOver) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    ensureInitialized();
    // Covers schemes GStreamer already handles as well as text that cannot be a scheme, such as
    // one with spaces.
    for (const char* taken : {"http", "https", "file", "not a scheme", ""}) {
        EXPECT_FALSE(registerCustomSchemeSource(taken)) << taken;
    }
    // Made after the refused registrations, to show that they left http with GStreamer's own
    // element.
    GstElement* http = gst_element_make_from_uri(GST_URI_SRC, "http://127.0.0.1/a.mp4", nullptr, nullptr);
    ASSERT_NE(http, nullptr);
    EXPECT_FALSE(isCustomSchemeSource(http));
    gst_object_unref(http);

    const char* uri = "zuvo.test.mapping-scheme://127.0.0.1/master.m3u8";
    // Has to run before the registration; otherwise the element made below would not prove that
    // registering is what made the scheme readable.
    EXPECT_FALSE(gst_uri_protocol_is_supported(GST_URI_SRC, "zuvo.test.mapping-scheme")) << "nothing reads it yet";
    ASSERT_TRUE(registerCustomSchemeSource("zuvo.test.mapping-scheme"));
    // By now the scheme is supported, by the kit itself, and that must not be mistaken for one
    // that is already taken.
    EXPECT_TRUE(registerCustomSchemeSource("zuvo.test.mapping-scheme")) << "registering again is harmless";
    GstElement* custom = gst_element_make_from_uri(GST_URI_SRC, uri, nullptr, nullptr);
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(isCustomSchemeSource(custom));
    // The handler returns a copy that the caller frees. It must equal the whole URI, custom scheme
    // included.
    gchar* read = gst_uri_handler_get_uri(GST_URI_HANDLER(custom));
    EXPECT_STREQ(read, uri);
    g_free(read);
    gst_object_unref(custom);
}

/// The scheduling flags a source answers with, before it starts.
GstSchedulingFlags schedulingFlags(GstElement* source) {
    GstQuery* query = gst_query_new_scheduling();
    // Stays 0 when the source does not answer the query, so the caller's flag check fails instead
    // of reading an unset value.
    GstSchedulingFlags flags = GstSchedulingFlags(0);
    if (gst_element_query(source, query)) gst_query_parse_scheduling(query, &flags, nullptr, nullptr, nullptr);
    gst_query_unref(query);
    return flags;
}

// playbin3 puts a multiqueue (with its threads) after the demuxer of any source that is not a
// stream; the kit's source must count as one, as GStreamer's HTTP source does.
TEST(GstMappingTests, TheCustomSchemeSourceIsAStreamAsGStreamersHttpSourceIs) {
    ZUVO_SKIP_GSTREAMER_UNDER_TSAN();
    ensureInitialized();
    ASSERT_TRUE(registerCustomSchemeSource("zuvo.test.stream-scheme"));
    // GStreamer's HTTP source goes through the same check as the yardstick for the kit's source.
    for (const char* uri : {"http://127.0.0.1/master.m3u8", "zuvo.test.stream-scheme://127.0.0.1/master.m3u8"}) {
        GstElement* source = gst_element_make_from_uri(GST_URI_SRC, uri, nullptr, nullptr);
        ASSERT_NE(source, nullptr) << uri;
        // A new element carries a floating reference; sinking it makes the test the owner, and the
        // single unref below then releases it.
        gst_object_ref_sink(source);
        EXPECT_TRUE(schedulingFlags(source) & GST_SCHEDULING_FLAG_BANDWIDTH_LIMITED) << uri;
        gst_object_unref(source);
    }
}

TEST(GstMappingTests, TheHttpStatusDetailDecidesOverTheErrorCode) {
    struct Case {
        int status;
        MediaError::Code code;
        std::optional<int> httpStatus;
    };
    // The status passed as the last argument outweighs the error's own code: 404 gives notFound,
    // 403 and 503 give http, and a value that is no HTTP failure gives network with no status at
    // all.
    const Case cases[] = {
        {404, MediaError::Code::notFound, 404}, {503, MediaError::Code::http, 503}, {403, MediaError::Code::http, 403},
        {200, MediaError::Code::network, std::nullopt},  // a body cut short
        {0, MediaError::Code::network, std::nullopt},    // no connection, or no answer
        {7, MediaError::Code::network, std::nullopt},    // libsoup's I/O error
    };
    // hlsdemux2 posts every download failure as "not found", whatever happened.
    GError* error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND, "Couldn't download fragments");
    for (const auto& c : cases) {
        auto mapped = std::dynamic_pointer_cast<const MediaError>(
            mediaErrorFrom(error, "adaptivedemux2 debug text", "http://127.0.0.1/seg.ts", c.status));
        EXPECT_EQ(mapped->code(), c.code) << c.status << ": " << mapped->description();
        EXPECT_EQ(mapped->httpStatusCode(), c.httpStatus) << c.status;
        bool namesHttp = mapped->description().find("HTTP ") != std::string::npos;
        // Holds in both directions: 503 has to be named in the text, while 200 must not appear as
        // "HTTP 200" in the description of a failure.
        EXPECT_EQ(namesHttp, c.httpStatus.has_value()) << mapped->description();
        EXPECT_NE(mapped->description().find("http://127.0.0.1/seg.ts"), std::string::npos);
    }
    g_error_free(error);
}

}  // namespace
}  // namespace zuvo::media::gst
