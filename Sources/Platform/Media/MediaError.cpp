/*
 * Turns failures of the media layer into shared, immutable error objects and words them for
 * callers. An HTTP status picks both the code and the message text, and the code, with the status
 * where one was kept, later decides whether a retry may help.
 */
#include "Platform/Media/MediaError.h"

namespace zuvo::media {

MediaError::MediaError(Code code, std::string message, std::optional<int> httpStatus)
    : code_(code), message_(std::move(message)), httpStatus_(httpStatus) {}

ErrorPtr MediaError::make(Code code, std::string message, std::optional<int> httpStatus) {
    return std::make_shared<const MediaError>(code, std::move(message), httpStatus);
}

ErrorPtr MediaError::httpStatus(int status, const std::string& url) {
    std::string text = "HTTP " + std::to_string(status);
    // The phrase is optional: 503 gives "HTTP 503 Service Unavailable (<url>)", while 418, which
    // has no entry in the table, gives "HTTP 418 (<url>)".
    if (auto phrase = reasonPhrase(status); !phrase.empty()) text += " " + phrase;
    return make(status == 404 ? Code::notFound : Code::http, text + " (" + url + ")", status);
}

std::string MediaError::caseName() const {
    switch (code_) {
        case Code::notFound: return "notFound";
        case Code::http: return "http";
        case Code::network: return "network";
        case Code::timedOut: return "timedOut";
        case Code::unsupported: return "unsupported";
        case Code::decode: return "decode";
        case Code::cancelled: return "cancelled";
        case Code::resourceLoader: return "resourceLoader";
        case Code::platform: return "platform";
    }
    // Reached only by a value outside the enum. With no default label above, compilers can warn
    // when a new code lacks its name.
    return "unknown";
}

Recoverability MediaError::recoverability() const {
    switch (code_) {
        case Code::network:
        case Code::timedOut: return Recoverability::transient;
        // An http error built through make() without a status has nothing to judge by, so it
        // counts as fatal. A 404 from httpStatus() carries notFound and is fatal through the
        // default branch, without its status being consulted.
        case Code::http: return httpStatus_ ? httpStatusRecoverability(*httpStatus_) : Recoverability::fatal;
        default: return Recoverability::fatal;
    }
}

std::string MediaError::description() const { return typeName() + "." + caseName() + ": " + message_; }

std::string MediaError::reasonPhrase(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 410: return "Gone";
        case 416: return "Range Not Satisfiable";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

}  // namespace zuvo::media
