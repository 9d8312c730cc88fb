#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Packages/M3U8Handler/Model/M3U8MasterPlaylist.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsError.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsLoadDeadline.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsQualityRecord.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsReferenceJoiner.h"
#include "Core/ZuvoFoundation/Geometry/Size.h"
#include "Core/ZuvoFoundation/Result.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Platform/Net/HttpResponse.h"
#include "Platform/Net/NetError.h"
#include "Platform/Net/SessionConfiguration.h"
#include "Core/Url/Url.h"

namespace zuvo {

/// Downloads a master playlist and turns it into the stream's playable qualities: one record per
/// usable variant, sorted by bandwidth, and, when there are at least two, an automatic record in
/// front that carries the master itself with its relative references made absolute. Logs one
/// line per variant (module "HlsContentLoader"). Holds no state.
class HlsContentLoader {
public:
    using Records = std::vector<HlsQualityRecord>;
    using Completion = std::function<void(Result<Records, HlsError>)>;

    /// Fetches `url` with both time-outs of a new session set to `requestTimeout` seconds, then
    /// calls `completion` exactly once, on that session's callback queue (never the main
    /// thread), with the records (never empty) or the error: `timeout` also when the transfer,
    /// the parse and the records together take longer than `requestTimeout`. A body longer than
    /// `maximumBodyBytes` stops the transfer and fails as `network` with the error
    /// `dataLengthExceedsMaximum`. Returns at once.
    static void load(const Url& url, double requestTimeout, Completion completion,
                     std::uint64_t maximumBodyBytes = net::defaultMaximumBodyBytes);

    // The steps of `load`, in the kit's own names.

    /// The records for one answer of the transfer; `timeout` once `deadline` has passed.
    static Result<Records, HlsError> handleTaskCompletion(const std::optional<std::vector<std::uint8_t>>& data,
                                                          const std::optional<net::HttpResponse>& response,
                                                          const net::NetErrorPtr& error,
                                                          const HlsLoadDeadline& deadline = HlsLoadDeadline::never());
    /// `timeout` for a timed-out transfer, otherwise `network` with the error.
    static HlsError handleResponseError(const net::NetErrorPtr& error);
    /// "name: N, bandwidth: B, resolution: R, codecs: C, frame-rate: F, url: U" for a variant.
    static std::string makeLogLine(const M3U8MediaPlaylist& variant, const Url& masterURL);
    static std::string makeLogLine(const M3U8MediaPlaylist& variant, const HlsReferenceJoiner& references);
    /// A URL with a scheme as it is; otherwise the reference joined to the master's URL
    /// (`Url::joiningReference`) without the fragment: the query is carried over.
    static Url supplySchemeIfNeeded(const Url& url, const Url& masterURL);
    /// Size and bandwidth from the "i" query item of a variant URI ("i=1280x720_3500000").
    static std::optional<std::pair<Size, std::int64_t>> parseVideoInfo(const std::optional<std::string>& path);
    /// "WIDTHxHEIGHT" (before any "_") as non-negative integers.
    static std::optional<Size> size(std::string_view text);
    /// The master for the automatic record: every URI line and every quoted URI attribute whose
    /// text is one of the master's relative references (variant paths, I-frame URIs, rendition
    /// URIs) becomes that reference joined to the master's URL (`Url::joiningReference`, query and
    /// fragment kept); all other bytes stay as received. A
    /// body that is not UTF-8 comes back unchanged.
    static std::vector<std::uint8_t> prepareData(const Url& url, const M3U8MasterPlaylist& masterPlaylist,
                                                 const std::vector<std::uint8_t>& data);
    /// A text starting with "#EXTM3U" that has segment lines (EXTINF or a target duration): a
    /// media playlist. A master without variants that is one fails as `parsingFailed` noting it.
    static bool isMediaPlaylist(std::string_view text);
    /// Logs the numbered lines at info level under "HlsContentLoader.info.qualities".
    static void log(const std::vector<std::string>& qualities);

    static const Logger& logger();
};

}  // namespace zuvo
