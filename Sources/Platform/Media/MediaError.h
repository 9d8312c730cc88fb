#pragma once

#include "Core/ZuvoFoundation/Error.h"

#include <optional>
#include <string>

namespace zuvo::media {

/// A failure of the media layer: a resource that could not be read (with the HTTP status when
/// there was one), content that cannot be played, a decoder failure, a cancelled operation.
///
/// `description()` is the full text, "MediaError.<case>: <message>"; for an HTTP failure the
/// message holds "HTTP <code> <reason>", which is how callers recognise the status code.
class MediaError final : public Error {
public:
    enum class Code {
        /// The resource does not exist (a missing file, HTTP 404).
        notFound,
        /// Another HTTP failure status.
        http,
        /// The resource could not be read (connection refused, reset, a body cut short, I/O error).
        network,
        /// The server accepted the request but sent no answer in time.
        timedOut,
        /// The content is not media this layer can play.
        unsupported,
        /// The media could not be decoded or demuxed.
        decode,
        /// The operation was cancelled.
        cancelled,
        /// A custom-scheme request that its resource loader declined or failed.
        resourceLoader,
        /// The platform refused an operation (audio session, missing plugin).
        platform,
    };

    MediaError(Code code, std::string message, std::optional<int> httpStatus = std::nullopt);

    static ErrorPtr make(Code code, std::string message, std::optional<int> httpStatus = std::nullopt);
    /// An HTTP failure with its status: `notFound` for 404, `http` otherwise.
    static ErrorPtr httpStatus(int status, const std::string& url);

    Code code() const { return code_; }
    const std::string& message() const { return message_; }
    std::optional<int> httpStatusCode() const { return httpStatus_; }

    std::string typeName() const override { return "MediaError"; }
    std::string caseName() const override;
    std::string description() const override;
    std::string localizedDescription() const override { return message_; }
    /// `transient` for `network` and `timedOut` and for an `http` status that may pass (a
    /// server error, 408, 429); `fatal` for every other failure.
    Recoverability recoverability() const override;

    /// The standard reason phrase of an HTTP status ("Not Found"); empty when unknown.
    static std::string reasonPhrase(int status);

private:
    Code code_;
    std::string message_;
    std::optional<int> httpStatus_;
};

}  // namespace zuvo::media
