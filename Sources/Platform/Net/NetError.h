#pragma once

#include "Core/ZuvoFoundation/Error.h"

#include <memory>
#include <string>

namespace zuvo::net {

/// Why a transfer failed. `caseName()` is the code's name ("timedOut"); `localizedDescription()`
/// a readable sentence, with the transport's own detail in parentheses when there is one.
class NetError final : public Error {
public:
    enum class Code {
        unknown,
        cancelled,
        badURL,
        unsupportedURL,
        timedOut,
        cannotFindHost,
        cannotConnectToHost,
        networkConnectionLost,
        httpTooManyRedirects,
        badServerResponse,
        secureConnectionFailed,
        serverCertificateUntrusted,
        cannotDecodeContentData,
        cannotReadFile,
        /// The answer's body is longer than the session or the request allows.
        dataLengthExceedsMaximum,
    };

    explicit NetError(Code code, std::string failingUrl = {}, std::string detail = {})
        : code_(code), failingUrl_(std::move(failingUrl)), detail_(std::move(detail)) {}

    Code code() const { return code_; }
    /// The URL of the request that failed, as text.
    const std::string& failingUrl() const { return failingUrl_; }
    /// The transport's own explanation, or empty.
    const std::string& detail() const { return detail_; }

    std::string typeName() const override { return "NetError"; }
    std::string caseName() const override;
    std::string localizedDescription() const override;
    /// `connectivity` when no connection could be made (`cannotFindHost`,
    /// `cannotConnectToHost`), `transient` for a request that timed out or lost its connection,
    /// `fatal` otherwise.
    Recoverability recoverability() const override;

private:
    Code code_;
    std::string failingUrl_;
    std::string detail_;
};

using NetErrorPtr = std::shared_ptr<const NetError>;

}  // namespace zuvo::net
