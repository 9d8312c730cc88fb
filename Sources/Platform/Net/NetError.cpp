/*
 * Turns a failure code into the words and the retry class that callers see. One switch pairs each
 * code with its name and its sentence, and both text methods read from it, while recoverability
 * groups the codes in a switch of its own.
 */
#include "Platform/Net/NetError.h"

namespace zuvo::net {
namespace {

struct CodeTexts {
    const char* name;
    const char* sentence;
};

CodeTexts texts(NetError::Code code) {
    using Code = NetError::Code;
    // There is no default case, so a compiler that checks switches over enums can point out a code
    // added without its texts. The return after the switch covers a value outside the enum.
    switch (code) {
        case Code::unknown: return {"unknown", "An unknown network error occurred."};
        case Code::cancelled: return {"cancelled", "The request was cancelled."};
        case Code::badURL: return {"badURL", "The URL is not valid."};
        case Code::unsupportedURL: return {"unsupportedURL", "The URL's scheme is not supported."};
        case Code::timedOut: return {"timedOut", "The request timed out."};
        case Code::cannotFindHost: return {"cannotFindHost", "The server's host name could not be found."};
        case Code::cannotConnectToHost: return {"cannotConnectToHost", "Could not connect to the server."};
        case Code::networkConnectionLost:
            return {"networkConnectionLost", "The connection was lost before the answer was complete."};
        case Code::httpTooManyRedirects: return {"httpTooManyRedirects", "The request was redirected too many times."};
        case Code::badServerResponse: return {"badServerResponse", "The server sent an answer that is not valid HTTP."};
        case Code::secureConnectionFailed: return {"secureConnectionFailed", "A secure connection could not be made."};
        case Code::serverCertificateUntrusted:
            return {"serverCertificateUntrusted", "The server's certificate is not trusted."};
        case Code::cannotDecodeContentData: return {"cannotDecodeContentData", "The answer's encoding could not be decoded."};
        case Code::cannotReadFile: return {"cannotReadFile", "The file could not be read."};
        case Code::dataLengthExceedsMaximum:
            return {"dataLengthExceedsMaximum", "The answer is longer than the largest body allowed."};
    }
    return {"unknown", "An unknown network error occurred."};
}

}  // namespace

std::string NetError::caseName() const { return texts(code_).name; }

Recoverability NetError::recoverability() const {
    switch (code_) {
        // Transfer retries only errors of this class, and only in sessions that wait for
        // connectivity, so a code moved here is attempted again instead of failing at once.
        case Code::cannotFindHost:
        case Code::cannotConnectToHost: return Recoverability::connectivity;
        case Code::timedOut:
        case Code::networkConnectionLost: return Recoverability::transient;
        default: return Recoverability::fatal;
    }
}

std::string NetError::localizedDescription() const {
    std::string text = texts(code_).sentence;
    // A timedOut error with the detail "no answer" reads "The request timed out. (no answer)"; an
    // empty detail leaves the bare sentence.
    if (!detail_.empty()) text += " (" + detail_ + ")";
    return text;
}

}  // namespace zuvo::net
