/*
 * Gives an answer's headers by name and turns status codes into readable text. Header lookup goes
 * through `headerValue`, while the text depends on the code alone, so it needs no response object.
 */
#include "Platform/Net/HttpResponse.h"

#include "Platform/Net/HeaderFields.h"

#include <map>

namespace zuvo::net {

std::optional<std::string> HttpResponse::value(std::string_view forHTTPHeaderField) const {
    // The result is a copy. For a header sent several times, such as Set-Cookie, the later values
    // can be read only by walking `allHeaderFields`.
    return headerValue(allHeaderFields, forHTTPHeaderField);
}

std::string HttpResponse::localizedString(int forStatusCode) {
    // The registered reason phrases of HTTP.
    static const std::map<int, std::string> phrases = {
        {100, "Continue"}, {101, "Switching Protocols"}, {103, "Early Hints"},
        {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non-Authoritative Information"},
        {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"},
        {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
        {304, "Not Modified"}, {305, "Use Proxy"}, {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"},
        {410, "Gone"}, {411, "Length Required"}, {412, "Precondition Failed"},
        {413, "Content Too Large"}, {414, "URI Too Long"}, {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"}, {417, "Expectation Failed"}, {421, "Misdirected Request"},
        {422, "Unprocessable Content"}, {426, "Upgrade Required"}, {428, "Precondition Required"},
        {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"}, {511, "Network Authentication Required"},
    };
    // An exact phrase comes before the class name: 404 gives "Not Found", while 418, which has no
    // entry, goes on to the switch.
    if (auto found = phrases.find(forStatusCode); found != phrases.end()) return found->second;
    // Integer division leaves the class digit: 418 / 100 is 4, "Client Error". Codes below 100 or
    // from 600 up, zero and negative ones included, match no case and get the default text.
    switch (forStatusCode / 100) {
        case 1: return "Informational";
        case 2: return "Success";
        case 3: return "Redirection";
        case 4: return "Client Error";
        case 5: return "Server Error";
        default: return "Unknown Status";
    }
}

}  // namespace zuvo::net
