#pragma once

#include "Packages/Plugins/ZuvoSubtitlePlugin/Downloader/SubtitlesDownloader.h"
#include "Platform/Net/SessionConfiguration.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zuvo {

/// Downloads a track with one GET through the shared HTTP session (default cache policy,
/// 60-second time-out); the completion runs on that session's callback queue. A body longer
/// than `maximumBodyBytes` stops the transfer and fails as `load` with the error
/// `dataLengthExceedsMaximum`. With `totalTimeoutSeconds`, a download still going on after that
/// long fails as `load` with `timedOut`, however its bytes trickle.
class ZuvoSubtitlesDownloader final : public SubtitlesDownloader {
public:
    explicit ZuvoSubtitlesDownloader(std::uint64_t maximumBodyBytes = net::defaultMaximumBodyBytes,
                                     std::optional<double> totalTimeoutSeconds = std::nullopt)
        : maximumBodyBytes_(maximumBodyBytes), totalTimeoutSeconds_(totalTimeoutSeconds) {}

    void load(const Url& from, Completion completion) override;

    /// A body as text: UTF-8 when it is well-formed UTF-8, else Windows-1252; absent when it is
    /// neither.
    static std::optional<std::string> decode(std::string_view body);

private:
    std::uint64_t maximumBodyBytes_;
    std::optional<double> totalTimeoutSeconds_;
};

}  // namespace zuvo
