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
#include "Platform/Net/Session.h"

namespace zuvo {
namespace {

using Records = HlsContentLoader::Records;

bool isZero(Size size) { return size.width == 0 && size.height == 0; }

std::string_view textOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A size side as an integer, truncated; a side no integer can hold shows as its shortest text.
std::string sideText(double side) {
    if (std::isfinite(side) && std::fabs(side) < 9.2e18) return std::to_string(static_cast<std::int64_t>(side));
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, side).ptr);
}

// The shortest text that reads back as the same float, with a digit after the point.
std::string frameRateText(float rate) {
    char text[32];
    std::string result(text, std::to_chars(text, text + sizeof text, rate).ptr);
    if (result.find_first_not_of("-0123456789") == std::string::npos) result += ".0";
    return result;
}

// ------------------------------------------------------------------------------ prepareData

using References = std::unordered_map<std::string_view, std::string>;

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
                const auto found = references.find(value.substr(1, value.size() - 2));
                if (found != references.end()) {
                    out.append(line.substr(copied, equals + 2 - copied));
                    out.append(found->second);
                    copied = i - 1;  // the closing quote
                }
            }
        }
        ++i;
    }
    out.append(line.substr(copied));
}

void appendLine(std::string_view line, const References& references, std::string& out) {
    if (line.empty()) return;
    if (line[0] != '#') {
        const auto found = references.find(line);
        out.append(found != references.end() ? std::string_view(found->second) : line);
    } else if (line.rfind("#EXT", 0) == 0) {
        appendTagLine(line, references, out);
    } else {
        out.append(line);
    }
}

// ---------------------------------------------------------------------------- the records

/// What makes two variants the same: bandwidth and path (either may be absent).
std::string variantKey(const M3U8MediaPlaylist& variant) {
    std::string key = variant.bandwidth ? std::to_string(*variant.bandwidth) : "-";
    key += variant.path ? "|" + *variant.path : "";
    return key;
}

/// The variant's master with its renditions, when it names renditions of its own to play and
/// `budget` (bytes left for all such masters) holds it: many variants naming one large group
/// would otherwise copy the group once per variant.
std::vector<std::uint8_t> oneVariantMaster(const M3U8MediaPlaylist& variant, const Url& url, const Url& masterURL,
                                           const HlsMasterLines& masterLines, std::size_t& budget) {
    const auto* written = masterLines.variant(*variant.path);
    if (!written) return {};
    const std::string text = masterLines.oneVariantMaster(*written, url, masterURL);
    if (text.size() > budget) return {};
    budget -= text.size();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<HlsQualityRecord> recordFor(const M3U8MediaPlaylist& variant, const Url& masterURL,
                                          const HlsMasterLines& masterLines, std::size_t& budget) {
    if (!variant.path) return std::nullopt;
    const auto reference = Url::fromString(*variant.path);
    if (!reference) return std::nullopt;
    const Url url = HlsContentLoader::supplySchemeIfNeeded(*reference, masterURL);
    HlsQualityRecord record{
        HlsQualityRecord::RecordType::playlist(url, oneVariantMaster(variant, url, masterURL, masterLines, budget)),
        variant.bandwidth.value_or(0), variant.resolution};
    if (isZero(variant.resolution)) {
        if (const auto info = HlsContentLoader::parseVideoInfo(variant.path)) {
            record.resolution = info->first;
            record.bandwidth = info->second;
        }
    }
    return record;
}

using Variants = std::vector<const M3U8MediaPlaylist*>;
using Paths = std::set<std::string, std::less<>>;

/// Whether the master's lines show `variant` to carry no picture. A size in the URI's "i" query
/// item is a picture.
bool isAudioOnly(const M3U8MediaPlaylist& variant, const HlsMasterLines& masterLines) {
    const auto* written = variant.path ? masterLines.variant(*variant.path) : nullptr;
    return written && masterLines.isAudioOnly(*written) && !HlsContentLoader::parseVideoInfo(variant.path);
}

/// The paths of the audio-only variants, when the master has variants with pictures too.
Paths audioOnlyBesidePictures(const Variants& variants, const HlsMasterLines& masterLines) {
    Paths audioOnly;
    bool pictures = false;
    for (const M3U8MediaPlaylist* variant : variants) {
        if (isAudioOnly(*variant, masterLines)) {
            audioOnly.insert(*variant->path);
        } else {
            pictures = true;
        }
    }
    return pictures ? audioOnly : Paths{};
}

void leaveOut(const Paths& audioOnly, Variants& variants) {
    if (audioOnly.empty()) return;
    std::erase_if(variants, [&](const M3U8MediaPlaylist* v) { return v->path && audioOnly.count(*v->path); });
    std::string paths;
    for (const auto& path : audioOnly) paths += (paths.empty() ? "" : ", ") + path;
    HlsContentLoader::logger().info("HlsContentLoader.info.audioOnlyVariantsLeftOut",
                                    {std::to_string(audioOnly.size()), paths});
}

std::vector<std::uint8_t> withoutVariants(const std::vector<std::uint8_t>& body, const Paths& paths) {
    if (paths.empty()) return body;
    const std::string text = HlsMasterLines::removingVariants(textOf(body), paths);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

Result<Records, HlsError> recordsOf(const M3U8MasterPlaylist& master, const Url& masterURL,
                                    const std::vector<std::uint8_t>& body) {
    const auto masterLines = HlsMasterLines::parse(textOf(body));
    std::vector<std::string> lines;
    Variants distinct;
    std::unordered_set<std::string> seen;
    for (const auto& variant : master.playlists) {
        lines.push_back(HlsContentLoader::makeLogLine(*variant, masterURL));
        if (seen.insert(variantKey(*variant)).second) distinct.push_back(variant.get());
    }
    const Paths audioOnly = audioOnlyBesidePictures(distinct, masterLines);
    leaveOut(audioOnly, distinct);
    std::stable_sort(distinct.begin(), distinct.end(), [](const M3U8MediaPlaylist* a, const M3U8MediaPlaylist* b) {
        return a->bandwidth.value_or(0) < b->bandwidth.value_or(0);
    });

    Records built;
    std::size_t budget = 4 * body.size() + 64 * 1024;
    for (const M3U8MediaPlaylist* variant : distinct) {
        if (auto record = recordFor(*variant, masterURL, masterLines, budget)) built.push_back(std::move(*record));
    }
    HlsContentLoader::log(lines);

    Records kept;
    std::copy_if(built.begin(), built.end(), std::back_inserter(kept),
                 [](const HlsQualityRecord& r) { return !isZero(r.resolution) || r.bandwidth != 0; });
    if (kept.size() >= 2) {
        HlsQualityRecord automatic{HlsQualityRecord::RecordType::auto_(
                                       masterURL, HlsContentLoader::prepareData(masterURL, master,
                                                                                withoutVariants(body, audioOnly))),
                                   0, Size{}};
        kept.insert(kept.begin(), std::move(automatic));
        return Result<Records, HlsError>::success(std::move(kept));
    }
    if (kept.size() == 1) return Result<Records, HlsError>::success(std::move(kept));
    if (built.empty()) return Result<Records, HlsError>::failure(HlsError::assetNotPlayable());
    HlsContentLoader::logger().info("HlsContentLoader.info.noQualitiesInfo",
                                    {"PLAYLIST", masterURL.absoluteString(), "EXCEPTION"});
    return Result<Records, HlsError>::success(Records{std::move(built.front())});
}

}  // namespace

const Logger& HlsContentLoader::logger() {
    static const Logger logger{"HlsContentLoader"};
    return logger;
}

void HlsContentLoader::load(const Url& url, double requestTimeout, Completion completion,
                            std::uint64_t maximumBodyBytes) {
    auto configuration = net::SessionConfiguration::defaultConfiguration();
    configuration.timeoutIntervalForRequest = requestTimeout;
    configuration.timeoutIntervalForResource = requestTimeout;
    configuration.maximumBodyBytes = maximumBodyBytes;
    auto session = net::Session::create(configuration);
    // The completion keeps the session alive until the answer is handled.
    const auto task = session->dataTask(
        net::Request(url, net::CachePolicy::useProtocolCachePolicy, 60),
        [session, completion = std::move(completion)](std::optional<std::vector<std::uint8_t>> data,
                                                      std::optional<net::HttpResponse> response,
                                                      net::NetErrorPtr error) mutable {
            completion(handleTaskCompletion(data, response, error));
            session.reset();
        });
    task->resume();
}

Result<Records, HlsError> HlsContentLoader::handleTaskCompletion(
    const std::optional<std::vector<std::uint8_t>>& data, const std::optional<net::HttpResponse>& response,
    const net::NetErrorPtr& error) {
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
    if (master->playlists.empty()) {
        ErrorPtr last = master->errors.empty() ? nullptr : makeError(master->errors.back());
        return R::failure(HlsError::parsingFailed(std::move(last), isMediaPlaylist(textOf(*data))));
    }
    return recordsOf(*master, masterURL, *data);
}

HlsError HlsContentLoader::handleResponseError(const net::NetErrorPtr& error) {
    if (error->code() == net::NetError::Code::timedOut) return HlsError::timeout();
    return HlsError::network(error);
}

std::string HlsContentLoader::makeLogLine(const M3U8MediaPlaylist& variant, const Url& masterURL) {
    std::string_view name = "unknown";
    if (!isZero(variant.resolution)) {
        name = HLSDefaultQuality::quality(variant.resolution).name();
    } else if (variant.bandwidth) {
        name = HLSDefaultQuality::quality(*variant.bandwidth).name();
    }
    const std::string bandwidth = variant.bandwidth ? std::to_string(*variant.bandwidth) : "null";
    const std::string resolution = isZero(variant.resolution)
                                       ? "null"
                                       : "RESOLUTION=" + sideText(variant.resolution.width) + "x" +
                                             sideText(variant.resolution.height);
    const std::string frameRate = variant.frameRate ? frameRateText(*variant.frameRate) : "null";
    std::string url = "null";
    if (variant.path) {
        if (const auto reference = Url::fromString(*variant.path)) {
            url = supplySchemeIfNeeded(*reference, masterURL).absoluteString();
        }
    }
    return "name: " + std::string(name) + ", bandwidth: " + bandwidth + ", resolution: " + resolution +
           ", codecs: " + variant.codecs.value_or("null") + ", frame-rate: " + frameRate + ", url: " + url;
}

// The reference's query is carried over (a variant's session id or token lives there); its
// fragment is not.
Url HlsContentLoader::supplySchemeIfNeeded(const Url& url, const Url& masterURL) {
    if (url.scheme()) return url;
    return masterURL.joiningReference(url).withoutFragment();
}

std::optional<std::pair<Size, std::int64_t>> HlsContentLoader::parseVideoInfo(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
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
    if (!width || !height || *width < 0 || *height < 0) return std::nullopt;
    return Size{static_cast<double>(*width), static_cast<double>(*height)};
}


std::vector<std::uint8_t> HlsContentLoader::prepareData(const Url& url, const M3U8MasterPlaylist& masterPlaylist,
                                                        const std::vector<std::uint8_t>& data) {
    const std::string_view text = textOf(data);
    if (!isValidUtf8(text)) return data;

    References references;
    const auto collect = [&](const std::string& reference) {
        if (references.count(reference)) return;
        const auto parsed = Url::fromString(reference);
        if (!parsed || parsed->scheme()) return;
        references.emplace(reference, url.joiningReference(*parsed).absoluteString());
    };
    for (const auto& variant : masterPlaylist.playlists) {
        if (variant->path) collect(*variant->path);
    }
    for (const auto& iframe : masterPlaylist.iframes) {
        if (iframe->urlPath()) collect(*iframe->urlPath());
    }
    for (const auto& rendition : masterPlaylist.mediaTypes) {
        collect(rendition.is<M3U8MediaType::Audio>() ? rendition.get<M3U8MediaType::Audio>()->uri
                                                     : rendition.get<M3U8MediaType::Subtitles>()->uri);
    }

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
        if (i > 0) text += "\n";
        text += std::to_string(i + 1) + " - " + qualities[i];
    }
    logger().info("HlsContentLoader.info.qualities", {std::move(text)});
}

}  // namespace zuvo
