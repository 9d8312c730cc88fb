#pragma once

#include "Platform/Net/HeaderFields.h"
#include "Core/Url/Url.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuvo::net {

/// The client keeps no cache of its own, so the policies differ only in what they ask of caches
/// on the way.
enum class CachePolicy {
    /// Whatever the protocol says: no extra request headers.
    useProtocolCachePolicy,
    /// Asks caches on the way for a fresh answer ("Cache-Control: no-cache").
    reloadIgnoringLocalCacheData,
};

/// One HTTP request: URL, method, headers, body, time-out and cache policy.
struct Request {
    explicit Request(Url url, CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy,
                     double timeoutInterval = 60)
        : url(std::move(url)), cachePolicy(cachePolicy), timeoutInterval(timeoutInterval) {}

    Url url;
    CachePolicy cachePolicy;
    /// Seconds without a byte moving before the transfer fails with a time-out.
    double timeoutInterval;
    /// The longest the whole transfer may take, however its bytes trickle, in seconds; the
    /// session's resource time-out applies when absent, and the lower of the two when both are set.
    std::optional<double> totalTimeoutInterval;
    /// The longest answer body this request accepts, in bytes; the session's limit applies when
    /// absent, and the lower of the two when both are set.
    std::optional<std::uint64_t> maximumBodyBytes;
    std::string httpMethod = "GET";
    /// Sent with every method but GET and HEAD.
    std::optional<std::vector<std::uint8_t>> httpBody;
    HeaderList allHTTPHeaderFields;

    /// Sets a header, replacing any of the same name (compared without case).
    void setValue(std::string value, std::string_view forHTTPHeaderField);
    std::optional<std::string> value(std::string_view forHTTPHeaderField) const;
};

}  // namespace zuvo::net
