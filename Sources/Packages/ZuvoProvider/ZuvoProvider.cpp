#include "Packages/ZuvoProvider/ZuvoProvider.h"

#include "Core/Url/PercentEncoding.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Packages/ZuvoProvider/ZuvoContentDecoder.h"

namespace zuvo {
namespace {

const Logger& log() {
    static const Logger logger{"ZuvoProvider"};
    return logger;
}

constexpr double requestTimeoutSeconds = 60;

}  // namespace

ZuvoProvider::ZuvoProvider(std::string hash, std::optional<net::SessionConfiguration> configuration,
                           std::string baseUrl)
    : hash(std::move(hash)),
      session(configuration ? net::Session::create(*configuration) : net::Session::shared()),
      baseUrl(std::move(baseUrl)) {}

void ZuvoProvider::retrieveContent(std::function<void(ProviderResult)> completion) const {
    request(std::nullopt, std::move(completion));
}

void ZuvoProvider::retrieveContentWithin(double seconds, std::function<void(ProviderResult)> completion) const {
    request(seconds > 0 ? std::optional(seconds) : std::nullopt, std::move(completion));
}

void ZuvoProvider::request(std::optional<double> totalSeconds, std::function<void(ProviderResult)> completion) const {
    // The hash is outside input: escaped as one path segment, it can name nothing but itself.
    auto url = Url::fromString(baseUrl + url::percentEncodePathSegment(hash));
    if (!url) {
        log().warning("Can't create URL with hash " + hash);
        completion(ProviderResult::failure(ProviderError::wrongUrl(hash)));
        return;
    }
    net::Request request(*url, net::CachePolicy::useProtocolCachePolicy, requestTimeoutSeconds);
    request.totalTimeoutInterval = totalSeconds;
    // The task holds the session, so that a provider dropped right after this call does not
    // cancel its own request (ending a session cancels its tasks).
    session
        ->dataTask(std::move(request),
                   [completion = std::move(completion), session = session](auto data, auto, net::NetErrorPtr error) {
                       completion(handleAnswer(data, std::move(error)));
                   })
        ->resume();
}

ProviderResult ZuvoProvider::handleAnswer(const std::optional<std::vector<std::uint8_t>>& data, ErrorPtr error) {
    if (error) {
        log().warning("ZuvoProvider.loading.failed", {error->localizedDescription()});
        return ProviderResult::failure(ProviderError::native(std::move(error)));
    }
    // The transport hands over an empty body as present but empty data; both are "no body".
    if (!data || data->empty()) {
        log().warning("ZuvoProvider.loading.data.empty");
        return ProviderResult::failure(ProviderError::data());
    }
    auto decoded = decodeZuvoContent(*data);
    if (auto failure = decoded.errorIf()) return ProviderResult::failure(*failure);
    return ProviderResult::success(decoded.value());
}

std::string ZuvoProvider::description() const { return "ZuvoProvider(hash: " + hash + ")"; }

}  // namespace zuvo
