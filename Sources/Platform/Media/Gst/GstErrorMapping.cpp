/*
 * Chooses one media error for a GStreamer failure by asking the most exact source first.
 * mediaErrorFrom() takes the status detail if it is given one, then a status that httpStatusIn()
 * finds in the debug text, then the GError's domain and code. httpStatusDetail() reads that detail
 * from an error message, in the form mediaErrorFrom() takes. The functions share no state, so the
 * result depends on the arguments alone.
 */
#include "Platform/Media/Gst/GstErrorMapping.h"

#include "Platform/Media/MediaError.h"

#include <gst/gst.h>

#include <cctype>

namespace zuvo::media::gst {

int httpStatusIn(const std::string& debug) {
    // souphttpsrc writes "<reason> (<status>), URL: <url>".
    for (std::size_t at = debug.find('('); at != std::string::npos; at = debug.find('(', at + 1)) {
        // With '(' at index `at`, a three-digit status puts ')' at `at + 4`, as in "(404)". The
        // bound also keeps `at + 5` within the length, without which compare() below could throw.
        if (at + 4 >= debug.size() || debug[at + 4] != ')') continue;
        bool digits = true;
        for (std::size_t i = 1; i <= 3; ++i) digits = digits && std::isdigit(static_cast<unsigned char>(debug[at + i]));
        if (!digits) continue;
        int status = std::stoi(debug.substr(at + 1, 3));
        // Asking for ", URL" right after the bracket keeps other numbers out: "(404), URL: x"
        // gives 404, while "(404) x" and "(200), URL: x" are passed over and the search goes on.
        if (status >= 300 && status < 600 && debug.compare(at + 5, 5, ", URL") == 0) return status;
    }
    return 0;
}

std::optional<int> httpStatusDetail(GstMessage* message) {
    const GstStructure* details = nullptr;
    gst_message_parse_error_details(message, &details);
    const GValue* value = details ? gst_structure_get_value(details, "http-status-code") : nullptr;
    if (!value) return std::nullopt;
    // The getter must match the type the value holds, so both integer types are tried; a field of
    // another type counts as absent.
    if (G_VALUE_HOLDS_UINT(value)) return static_cast<int>(g_value_get_uint(value));
    if (G_VALUE_HOLDS_INT(value)) return g_value_get_int(value);
    return std::nullopt;
}

namespace {

ErrorPtr errorFromStatusDetail(int status, const std::string& message, const std::string& url) {
    if (status >= 300) return MediaError::httpStatus(status, url);
    if (status >= 200) {
        return MediaError::make(MediaError::Code::network, "The answer (status " + std::to_string(status) +
                                                               ") ended before its whole body arrived (" + url + ")");
    }
    return MediaError::make(MediaError::Code::network, "No connection or no answer in time: " + message + " (" + url + ")");
}

}  // namespace

ErrorPtr mediaErrorFrom(const GError* error, const char* debug, const std::string& url, std::optional<int> httpStatus) {
    std::string debugText = debug ? debug : "";
    std::string message = error && error->message ? error->message : "unknown GStreamer error";
    // The test is for presence, not for a nonzero value: a detail of 0 ends here as a failed
    // connection and does not fall through to the debug text.
    if (httpStatus) return errorFromStatusDetail(*httpStatus, message, url);
    if (int status = httpStatusIn(debugText)) return MediaError::httpStatus(status, url);
    bool isHttp = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    // Without the debug text (the discoverer gives none), a missing HTTP resource is a 404.
    if (isHttp && error && error->domain == GST_RESOURCE_ERROR && error->code == GST_RESOURCE_ERROR_NOT_FOUND) {
        return MediaError::httpStatus(404, url);
    }
    using Code = MediaError::Code;
    Code code = Code::platform;
    if (error && error->domain == GST_RESOURCE_ERROR) {
        switch (error->code) {
            case GST_RESOURCE_ERROR_NOT_FOUND: code = Code::notFound; break;
            case GST_RESOURCE_ERROR_NOT_AUTHORIZED: code = Code::http; break;
            default: code = Code::network; break;
        }
    } else if (error && error->domain == GST_STREAM_ERROR) {
        switch (error->code) {
            case GST_STREAM_ERROR_TYPE_NOT_FOUND:
            case GST_STREAM_ERROR_WRONG_TYPE:
            case GST_STREAM_ERROR_CODEC_NOT_FOUND:
            case GST_STREAM_ERROR_FORMAT: code = Code::unsupported; break;
            case GST_STREAM_ERROR_FAILED: code = Code::network; break;
            default: code = Code::decode; break;
        }
    } else if (error && error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN) {
        code = Code::unsupported;
    }
    return MediaError::make(code, message + " (" + url + ")");
}

}  // namespace zuvo::media::gst
