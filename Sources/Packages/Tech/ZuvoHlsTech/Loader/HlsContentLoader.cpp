#include "Packages/Tech/ZuvoHlsTech/Loader/HlsContentLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"
#include "Core/ZuvoFoundation/Text/TextDecoding.h"
#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"
#include "Packages/M3U8Handler/Parser/M3U8Text.h"
#include "Packages/M3U8Handler/Readers/M3U8StringBufferedReader.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HLSDefaultQuality.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsMasterLines.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsReferenceJoiner.h"
#include "Platform/Net/Session.h"

namespace zuvo {
namespace {

using Records = HlsContentLoader::Records;

// Both sides at zero mean that the picture size is unknown; a size such as 1280x0 still counts as
// known.
bool isZero(Size size) { return size.width == 0 && size.height == 0; }

// The view borrows the bytes, so it is valid only while the vector lives and keeps its contents.
std::string_view textOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A size side as an integer, truncated; a side no integer can hold shows as its shortest text.
std::string sideText(double side) {
    // The bound lies just under the 64-bit maximum of about 9.22e18, because converting a larger
    // double to an integer is undefined behaviour. NaN and infinity take the text path as well.
    if (std::isfinite(side) && std::fabs(side) < 9.2e18) return std::to_string(static_cast<std::int64_t>(side));
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, side).ptr);
}

// The shortest text that reads back as the same float, with a digit after the point.
std::string frameRateText(float rate) {
    char text[32];
    std::string result(text, std::to_chars(text, text + sizeof text, rate).ptr);
    // Only a text made of digits and a sign gets the suffix: 25 becomes "25.0", while 29.97 and
    // exponent forms stay as they are.
    if (result.find_first_not_of("-0123456789") == std::string::npos) result += ".0";
    return result;
}

// ------------------------------------------------------------------------------ log lines

/// `HlsContentLoader::makeLogLine` appended to `out`.
void appendVariantLine(std::string& out, const M3U8MediaPlaylist& variant, const HlsReferenceJoiner& references) {
    std::string_view name = "unknown";
    if (!isZero(variant.resolution)) {
        name = HLSDefaultQuality::quality(variant.resolution).name();
    } else if (variant.bandwidth) {
        name = HLSDefaultQuality::quality(*variant.bandwidth).name();
    }
    out.append("name: ").append(name).append(", bandwidth: ");
    out.append(variant.bandwidth ? std::to_string(*variant.bandwidth) : "null").append(", resolution: ");
    if (isZero(variant.resolution)) {
        out.append("null");
    } else {
        out.append("RESOLUTION=").append(sideText(variant.resolution.width));
        out.append("x").append(sideText(variant.resolution.height));
    }
    out.append(", codecs: ").append(variant.codecs.value_or("null")).append(", frame-rate: ");
    out.append(variant.frameRate ? frameRateText(*variant.frameRate) : "null").append(", url: ");
    if (!variant.path || !references.appendPlayed(*variant.path, out)) out.append("null");
}

/// The one argument of a log line, handed to the logger when it writes the line instead of
/// copied into the message and again out of it: the list of 300,000 variants is 43 MB. The
/// logger builds a message's arguments once.
LazyArgs handedOver(std::string text) {
    return LazyArgs([text = std::move(text)]() mutable {
        std::vector<std::string> args;
        args.push_back(std::move(text));
        return args;
    });
}

/// Room for the whole log of the qualities once its first lines show how long a line is: the
/// list of a large master, grown step by step, would hold the old and the new text at once
/// and end with up to half of it unused. A sixteenth more covers longer line numbers.
void reserveForAllLines(std::string& log, std::size_t written, std::size_t total) {
    constexpr std::size_t kSample = 1024;
    if (written != kSample || total < 4 * kSample) return;
    log.reserve(log.size() / written * total / 16 * 17 + 4096);
}

/// "N - " in front of a line of the log of the qualities, behind the lines before it.
void appendLineNumber(std::string& text, std::size_t number) {
    if (number > 1) text += '\n';
    text += std::to_string(number);
    text += " - ";
}

// ------------------------------------------------------------------------------ prepareData

/// The master's relative references (variant paths, I-frame and rendition URIs), each joined
/// to the master's URL where it is written.
class References {
public:
    References(const Url& masterUrl, const M3U8MasterPlaylist& master) : joiner_(masterUrl), master_(master) {
        texts_.reserve(master.playlists.size() + master.iframes.size() + master.mediaTypes.size());
        for (const auto& variant : master.playlists) {
            if (variant->path) texts_.insert(*variant->path);
        }
        for (const auto& iframe : master.iframes) {
            if (iframe->urlPath()) texts_.insert(*iframe->urlPath());
        }
        for (const auto& rendition : master.mediaTypes) {
            texts_.insert(rendition.is<M3U8MediaType::Audio>() ? rendition.get<M3U8MediaType::Audio>()->uri
                                                                : rendition.get<M3U8MediaType::Subtitles>()->uri);
        }
    }

    /// `text` joined, when it is one of the master's relative references.
    std::optional<std::string> joined(std::string_view text) const {
        return texts_.count(text) ? joiner_.joinedText(text) : std::nullopt;
    }
    /// A URI line: joined when it is one of them, otherwise as it is.
    void appendUriLine(std::string_view line, std::string& out) {
        if (!isReference(line) || !joiner_.appendJoined(line, out)) out.append(line);
    }

private:
    /// The variants' URI lines come in the master's order: the next variant's path is compared
    /// before the set is looked in, which in a large master misses the cache on every line.
    bool isReference(std::string_view line) {
        const auto& variants = master_.playlists;
        while (nextVariant_ < variants.size() && !variants[nextVariant_]->path) ++nextVariant_;
        if (nextVariant_ < variants.size() && *variants[nextVariant_]->path == line) {
            ++nextVariant_;
            return true;
        }
        return texts_.count(line) > 0;
    }

    HlsReferenceJoiner joiner_;
    const M3U8MasterPlaylist& master_;
    std::unordered_set<std::string_view> texts_;
    std::size_t nextVariant_ = 0;
};

// Rewrites the quoted URI attributes of a tag line whose value is a reference.
void appendTagLine(std::string_view line, const References& references, std::string& out) {
    std::size_t i = line.find(':');
    if (i == std::string_view::npos) {
        out.append(line);
        return;
    }
    ++i;
    std::size_t copied = 0;
    while (i <= line.size()) {
        const std::size_t start = i;  // of the attribute
        std::size_t equals = std::string_view::npos;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted) {
                if (c == ',') break;
                if (c == '=' && equals == std::string_view::npos) equals = i;
            }
        }
        if (equals != std::string_view::npos && line.substr(start, equals - start) == "URI") {
            const std::string_view value = line.substr(equals + 1, i - equals - 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
                value.find('"', 1) == value.size() - 1) {
                if (const auto joined = references.joined(value.substr(1, value.size() - 2))) {
                    out.append(line.substr(copied, equals + 2 - copied));
                    out.append(*joined);
                    copied = i - 1;  // the closing quote
                }
            }
        }
        ++i;
    }
    out.append(line.substr(copied));
}

void appendLine(std::string_view line, References& references, std::string& out) {
    if (line.empty()) return;
    if (line[0] != '#') {
        references.appendUriLine(line, out);
    } else if (line.rfind("#EXT", 0) == 0) {
        appendTagLine(line, references, out);
    } else {
        out.append(line);
    }
}

// ---------------------------------------------------------------------------- the records

/// The variant's master with its renditions, when it names renditions of its own to play and
/// `budget` (bytes left for all such masters) holds it: many variants naming one large group
/// would otherwise copy the group once per variant.
std::vector<std::uint8_t> oneVariantMaster(const HlsMasterLines::Variant* written, const Url& url,
                                           const Url& masterURL, const HlsMasterLines& masterLines,
                                           std::size_t& budget) {
    if (!written) return {};
    const std::string text = masterLines.oneVariantMaster(*written, url, masterURL);
    if (text.size() > budget) return {};
    budget -= text.size();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

/// A variant that makes a record, with its lines in the master (none where they do not show it).
struct Chosen {
    const M3U8MediaPlaylist* variant;
    const HlsMasterLines::Variant* written;
};
using Variants = std::vector<Chosen>;

std::optional<HlsQualityRecord> recordFor(const Chosen& chosen, const HlsReferenceJoiner& references,
                                          const Url& masterURL, const HlsMasterLines& masterLines,
                                          std::size_t& budget) {
    const M3U8MediaPlaylist& variant = *chosen.variant;
    if (!variant.path) return std::nullopt;
    auto url = references.played(*variant.path);
    if (!url) return std::nullopt;
    HlsQualityRecord record{HlsQualityRecord::RecordType::playlist(
                                *url, oneVariantMaster(chosen.written, *url, masterURL, masterLines, budget)),
                            variant.bandwidth.value_or(0), variant.resolution};
    if (isZero(variant.resolution)) {
        if (const auto info = HlsContentLoader::parseVideoInfo(variant.path)) {
            record.resolution = info->first;
            record.bandwidth = info->second;
        }
    }
    return record;
}

using Paths = std::set<std::string, std::less<>>;

/// Whether the master's lines show the variant to carry no picture. A size in the URI's "i"
/// query item is a picture.
bool isAudioOnly(const Chosen& chosen, const HlsMasterLines& masterLines) {
    return chosen.written && masterLines.isAudioOnly(*chosen.written) &&
           !HlsContentLoader::parseVideoInfo(chosen.variant->path);
}

/// The paths of the audio-only variants, when the master has variants with pictures too.
Paths audioOnlyBesidePictures(const Variants& variants, const HlsMasterLines& masterLines) {
    Paths audioOnly;
    bool pictures = false;
    for (const Chosen& chosen : variants) {
        if (isAudioOnly(chosen, masterLines)) {
            audioOnly.insert(*chosen.variant->path);
        } else {
            pictures = true;
        }
    }
    return pictures ? audioOnly : Paths{};
}

void leaveOut(const Paths& audioOnly, Variants& variants) {
    if (audioOnly.empty()) return;
    std::erase_if(variants, [&](const Chosen& c) { return c.variant->path && audioOnly.count(*c.variant->path); });
    std::string paths;
    for (const auto& path : audioOnly) paths += (paths.empty() ? "" : ", ") + path;
    HlsContentLoader::logger().info("HlsContentLoader.info.audioOnlyVariantsLeftOut",
                                    {std::to_string(audioOnly.size()), paths});
}

/// The master for the automatic record, without the audio-only variants left out.
std::vector<std::uint8_t> automaticMaster(const Url& masterURL, const M3U8MasterPlaylist& master,
                                          const std::vector<std::uint8_t>& body, const Paths& audioOnly) {
    if (audioOnly.empty()) return HlsContentLoader::prepareData(masterURL, master, body);
    const std::string text = HlsMasterLines::removingVariants(textOf(body), audioOnly);
    return HlsContentLoader::prepareData(masterURL, master, std::vector<std::uint8_t>(text.begin(), text.end()));
}

/// What makes two variants the same: bandwidth and path (either may be absent).
struct VariantKey {
    std::optional<std::int64_t> bandwidth;
    std::optional<std::string_view> path;
    bool operator==(const VariantKey&) const = default;
};

struct VariantKeyHash {
    std::size_t operator()(const VariantKey& key) const {
        const std::size_t path = key.path ? std::hash<std::string_view>{}(*key.path) : 0x9e3779b9;
        const std::size_t bandwidth = key.bandwidth ? std::hash<std::int64_t>{}(*key.bandwidth) : 0x7f4a7c15;
        return path ^ (bandwidth + 0x9e3779b97f4a7c15ULL + (path << 6) + (path >> 2));
    }
};

/// The first variant of each bandwidth and path, in the master's order; every variant's line
/// goes to `log`.
std::optional<Variants> distinctVariants(const M3U8MasterPlaylist& master, const HlsMasterLines& masterLines,
                                         const HlsReferenceJoiner& references, const HlsLoadDeadline& deadline,
                                         std::string& log) {
    Variants distinct;
    std::unordered_set<VariantKey, VariantKeyHash> seen;
    seen.reserve(master.playlists.size());
    std::size_t number = 0;
    for (const auto& variant : master.playlists) {
        if (deadline.hasPassed()) return std::nullopt;
        appendLineNumber(log, ++number);
        appendVariantLine(log, *variant, references);
        reserveForAllLines(log, number, master.playlists.size());
        const VariantKey key{variant->bandwidth, variant->path ? std::optional<std::string_view>(*variant->path)
                                                               : std::nullopt};
        if (!seen.insert(key).second) continue;
        // The lines of the n-th variant are most likely the master's n-th variant's.
        const auto* written = variant->path ? masterLines.variant(*variant->path, number - 1) : nullptr;
        distinct.push_back({variant.get(), written});
    }
    return distinct;
}

struct BuiltRecords {
    Records records;
    Paths audioOnly;  // left out
};

/// A record for each distinct variant, by bandwidth, the audio-only ones left out beside those
/// with pictures; absent once the deadline has passed. The master's lines are needed here only,
/// and go before the master is rewritten. The variants are logged as soon as they are known, so
/// that the logger writes a long list while the records are made.
std::optional<BuiltRecords> buildRecords(const M3U8MasterPlaylist& master, const Url& masterURL,
                                         const std::vector<std::uint8_t>& body, const HlsLoadDeadline& deadline) {
    const auto masterLines = HlsMasterLines::parse(textOf(body));
    const HlsReferenceJoiner references(masterURL);
    std::string log;
    auto variants = distinctVariants(master, masterLines, references, deadline, log);
    if (!variants) return std::nullopt;
    Variants& distinct = *variants;
    BuiltRecords built{{}, audioOnlyBesidePictures(distinct, masterLines)};
    leaveOut(built.audioOnly, distinct);
    HlsContentLoader::logger().info("HlsContentLoader.info.qualities", handedOver(std::move(log)));
    std::stable_sort(distinct.begin(), distinct.end(), [](const Chosen& a, const Chosen& b) {
        return a.variant->bandwidth.value_or(0) < b.variant->bandwidth.value_or(0);
    });
    built.records.reserve(distinct.size() + 1);
    std::size_t budget = 4 * body.size() + 64 * 1024;
    for (const Chosen& chosen : distinct) {
        if (deadline.hasPassed()) return std::nullopt;
        if (auto record = recordFor(chosen, references, masterURL, masterLines, budget)) {
            built.records.push_back(std::move(*record));
        }
    }
    return built;
}

bool isKnown(const HlsQualityRecord& record) { return !isZero(record.resolution) || record.bandwidth != 0; }

Result<Records, HlsError> recordsOf(const M3U8MasterPlaylist& master, const Url& masterURL,
                                    const std::vector<std::uint8_t>& body, const HlsLoadDeadline& deadline) {
    auto records = buildRecords(master, masterURL, body, deadline);
    if (!records) return Result<Records, HlsError>::failure(HlsError::timeout());
    auto& [built, audioOnly] = *records;

    const auto known = std::count_if(built.begin(), built.end(), isKnown);
    if (known == 0 && built.empty()) return Result<Records, HlsError>::failure(HlsError::assetNotPlayable());
    if (known == 0) {
        HlsContentLoader::logger().info("HlsContentLoader.info.noQualitiesInfo",
                                        {"PLAYLIST", masterURL.absoluteString(), "EXCEPTION"});
        built.erase(built.begin() + 1, built.end());
        return Result<Records, HlsError>::success(std::move(built));
    }
    std::erase_if(built, [](const HlsQualityRecord& r) { return !isKnown(r); });
    // Rewriting the master takes as long again: not begun once the time is up.
    if (deadline.hasPassed()) return Result<Records, HlsError>::failure(HlsError::timeout());
    if (built.size() >= 2) {
        built.insert(built.begin(),
                     HlsQualityRecord{HlsQualityRecord::RecordType::auto_(
                                          masterURL, automaticMaster(masterURL, master, body, audioOnly)),
                                      0, Size{}});
    }
    return Result<Records, HlsError>::success(std::move(built));
}

}  // namespace

const Logger& HlsContentLoader::logger() {
    // A function-local static is built on first use, and the language makes that initialisation
    // thread-safe.
    static const Logger logger{"HlsContentLoader"};
    return logger;
}

void HlsContentLoader::load(const Url& url, double requestTimeout, Completion completion,
                            std::uint64_t maximumBodyBytes) {
    const auto deadline = HlsLoadDeadline::after(requestTimeout);
    auto configuration = net::SessionConfiguration::defaultConfiguration();
    configuration.timeoutIntervalForRequest = requestTimeout;
    configuration.timeoutIntervalForResource = requestTimeout;
    configuration.maximumBodyBytes = maximumBodyBytes;
    auto session = net::Session::create(configuration);
    // The completion keeps the session alive until the answer is handled.
    const auto task = session->dataTask(
        net::Request(url, net::CachePolicy::useProtocolCachePolicy, 60),
        [session, deadline, completion = std::move(completion)](std::optional<std::vector<std::uint8_t>> data,
                                                                std::optional<net::HttpResponse> response,
                                                                net::NetErrorPtr error) mutable {
            completion(handleTaskCompletion(data, response, error, deadline));
            session.reset();
        });
    task->resume();
}

Result<Records, HlsError> HlsContentLoader::handleTaskCompletion(
    const std::optional<std::vector<std::uint8_t>>& data, const std::optional<net::HttpResponse>& response,
    const net::NetErrorPtr& error, const HlsLoadDeadline& deadline) {
    using R = Result<Records, HlsError>;
    if (error) return R::failure(handleResponseError(error));
    if (!response) return R::failure(HlsError::http(std::nullopt, std::nullopt));
    const Url& masterURL = response->url;
    const int status = response->statusCode;
    if (status == 403 || status == 404 || status >= 500) {
        return R::failure(HlsError::http(status, net::HttpResponse::localizedString(status)));
    }
    if (!data || !isValidUtf8(textOf(*data))) return R::failure(HlsError::emptyResponseData());

    const auto reader = M3U8StringBufferedReader::borrowing(textOf(*data));
    const auto master = M3U8ManifestBuilder().parseMasterPlaylist(*reader);
    if (deadline.hasPassed()) return R::failure(HlsError::timeout());
    if (master->playlists.empty()) {
        ErrorPtr last = master->errors.empty() ? nullptr : makeError(master->errors.back());
        return R::failure(HlsError::parsingFailed(std::move(last), isMediaPlaylist(textOf(*data))));
    }
    auto records = recordsOf(*master, masterURL, *data, deadline);
    if (deadline.hasPassed()) return R::failure(HlsError::timeout());
    return records;
}

HlsError HlsContentLoader::handleResponseError(const net::NetErrorPtr& error) {
    if (error->code() == net::NetError::Code::timedOut) return HlsError::timeout();
    return HlsError::network(error);
}

std::string HlsContentLoader::makeLogLine(const M3U8MediaPlaylist& variant, const Url& masterURL) {
    return makeLogLine(variant, HlsReferenceJoiner(masterURL));
}

std::string HlsContentLoader::makeLogLine(const M3U8MediaPlaylist& variant, const HlsReferenceJoiner& references) {
    std::string line;
    appendVariantLine(line, variant, references);
    return line;
}

// The reference's query is carried over (a variant's session id or token lives there); its
// fragment is not.
Url HlsContentLoader::supplySchemeIfNeeded(const Url& url, const Url& masterURL) {
    if (url.scheme()) return url;
    return masterURL.joiningReference(url).withoutFragment();
}

std::optional<std::pair<Size, std::int64_t>> HlsContentLoader::parseVideoInfo(const std::optional<std::string>& path) {
    if (!path || path->find('?') == std::string::npos) return std::nullopt;
    const auto url = Url::fromString(*path);
    if (!url) return std::nullopt;
    const auto items = url->queryItems();
    const auto item = std::find_if(items.begin(), items.end(), [](const Url::QueryItem& q) { return q.name == "i"; });
    if (item == items.end() || !item->value) return std::nullopt;
    const auto pieces = splitDroppingEmpty(*item->value, '_');
    if (pieces.size() < 2) return std::nullopt;
    const auto picture = size(pieces[0]);
    const auto bandwidth = m3u8text::parseInteger(pieces[1]);
    if (!picture || !bandwidth) return std::nullopt;
    return std::pair{*picture, *bandwidth};
}

std::optional<Size> HlsContentLoader::size(std::string_view text) {
    const auto pieces = splitDroppingEmpty(text, '_');
    if (pieces.empty()) return std::nullopt;
    const auto parts = splitDroppingEmpty(pieces.front(), 'x');
    if (parts.size() < 2) return std::nullopt;
    const auto width = m3u8text::parseInteger(parts[0]);
    const auto height = m3u8text::parseInteger(parts[1]);
    // Zero is accepted, so "0x0" gives a size that `isZero` still treats as unknown.
    if (!width || !height || *width < 0 || *height < 0) return std::nullopt;
    return Size{static_cast<double>(*width), static_cast<double>(*height)};
}


std::vector<std::uint8_t> HlsContentLoader::prepareData(const Url& url, const M3U8MasterPlaylist& masterPlaylist,
                                                        const std::vector<std::uint8_t>& data) {
    const std::string_view text = textOf(data);
    if (!isValidUtf8(text)) return data;

    References references(url, masterPlaylist);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t position = 0;;) {
        std::size_t terminator = 0;
        const std::size_t end = m3u8text::findLineTerminator(text, position, terminator);
        appendLine(text.substr(position, end - position), references, out);
        if (terminator == 0) break;
        out.append(text.substr(end, terminator));
        position = end + terminator;
    }
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

bool HlsContentLoader::isMediaPlaylist(std::string_view text) {
    bool segments = false;
    for (std::size_t position = 0; !segments && position < text.size();) {
        std::size_t terminator = 0;
        const std::size_t end = m3u8text::findLineTerminator(text, position, terminator);
        const std::string_view line = text.substr(position, end - position);
        segments = line.rfind("#EXTINF:", 0) == 0 || line.rfind("#EXT-X-TARGETDURATION:", 0) == 0;
        if (terminator == 0) break;
        position = end + terminator;
    }
    return segments && text.rfind("#EXTM3U", 0) == 0;
}

void HlsContentLoader::log(const std::vector<std::string>& qualities) {
    std::string text;
    for (std::size_t i = 0; i < qualities.size(); ++i) {
        appendLineNumber(text, i + 1);
        text += qualities[i];
    }
    logger().info("HlsContentLoader.info.qualities", handedOver(std::move(text)));
}

}  // namespace zuvo
