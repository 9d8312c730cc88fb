#pragma once

#include "Packages/Player/Provider.h"
#include "Platform/Net/Session.h"
#include "Platform/Net/SessionConfiguration.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo {

/// Fetches a content description from the content service by the content's hash: one GET of
/// the base URL followed directly by the hash, a JSON answer, a `ZuvoContent`.
///
/// The completion runs on the session's callback queue, except when no URL can be made from
/// the base URL and the hash: then it runs at once, on the caller's thread.
class ZuvoProvider final : public Provider {
public:
    /// The content service the kit talks to unless told otherwise (the demo's local service).
    static constexpr const char* defaultBaseUrl = "http://127.0.0.1:8000/play/opt/";

    /// With a configuration the provider makes a session of its own from it; without, it uses
    /// the shared session. `baseUrl` is the content-service setting.
    explicit ZuvoProvider(std::string hash,
                          std::optional<net::SessionConfiguration> configuration = std::nullopt,
                          std::string baseUrl = defaultBaseUrl);

    void retrieveContent(std::function<void(ProviderResult)> completion) const override;
    /// The request fails with `timedOut` once `seconds` have passed since it started (or 60 s
    /// without a byte, whichever comes first).
    void retrieveContentWithin(double seconds, std::function<void(ProviderResult)> completion) const override;
    std::string description() const override;

    /// What the provider makes of a transfer's outcome (the HTTP status is not looked at):
    /// shared with the tools that decode a saved answer the same way.
    static ProviderResult handleAnswer(const std::optional<std::vector<std::uint8_t>>& data, ErrorPtr error);

private:
    void request(std::optional<double> totalSeconds, std::function<void(ProviderResult)> completion) const;

public:
    const std::string hash;
    const std::shared_ptr<net::Session> session;
    const std::string baseUrl;
};

}  // namespace zuvo
