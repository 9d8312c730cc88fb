/*
 * Reads a master playlist line by line and writes altered masters from it. Parsing pairs each
 * variant tag with the URI line after it, collects renditions and session lines, and then builds
 * look-ups by URI and by group. The queries and the one-variant master work from those look-ups,
 * so indexing must follow the last line read. The two static rewriters keep no parsed state: they
 * walk the text again and copy what they do not change byte for byte, terminators included.
 */
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsMasterLines.h"

#include <algorithm>
#include <array>
#include <functional>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"
#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"

namespace zuvo {
namespace {

// `substr` clamps to the text's length, so a text shorter than the prefix compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The tag must end the line or be followed by a colon; otherwise "#EXT-X-MEDIA-SEQUENCE:5" would
// count as "#EXT-X-MEDIA".
bool isTagLine(std::string_view line, std::string_view tag) {
    return startsWith(line, tag) && (line.size() == tag.size() || line[tag.size()] == ':');
}

/// Where the line starting at `from` ends, and the length of its terminator (CR, LF or CR LF;
/// 0 at the end of the text).
std::size_t lineEnd(std::string_view text, std::size_t from, std::size_t& terminator) {
    // A plain loop: find_first_of looks each byte up in the set of two.
    std::size_t end = from;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    // `compare` clamps its count, so a CR as the last byte is compared alone and gives 1. For
    // "a\r\nb" the line ends at 1 and the terminator is 2 long.
    terminator = end == text.size() ? 0 : (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    return end;
}

/// Calls `visit` with every line of `text` (without its terminator) and its terminator.
void forEachLine(std::string_view text, const std::function<void(std::string_view, std::string_view)>& visit) {
    for (std::size_t position = 0; position < text.size();) {
        std::size_t terminator = 0;
        const std::size_t end = lineEnd(text, position, terminator);
        visit(text.substr(position, end - position), text.substr(end, terminator));
        // No terminator means the text is used up. A text that ends with a terminator leaves the
        // loop by its condition, so no extra empty line is visited.
        if (terminator == 0) break;
        position = end + terminator;
    }
}

std::string valueOr(const M3U8Attributes& attributes, std::string_view name) {
    auto found = attributes.find(name);
    return found != attributes.end() ? found->second : std::string();
}

std::string lowerCased(std::string_view text) {
    std::string result(text);
    // `std::tolower` is undefined for negative values, hence the unsigned parameter.
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

enum class CodecKind { audio, video, other };

CodecKind kindOf(std::string_view codec) {
    static constexpr std::array<std::string_view, 10> audio = {"mp4a", "ac-3", "ec-3", "ac-4", "opus",
                                                               "flac", "alac", "mp3",  "mha1", "mhm1"};
    static constexpr std::array<std::string_view, 10> video = {"avc1", "avc3", "hvc1", "hev1", "dvh1",
                                                               "dvhe", "vp08", "vp09", "av01", "mp4v"};
    while (!codec.empty() && codec.front() == ' ') codec.remove_prefix(1);
    // Only the part before the first dot names the family: " MP4A.40.2" becomes "mp4a". A codec
    // without a dot is compared whole.
    const std::string family = lowerCased(codec.substr(0, codec.find('.')));
    if (std::find(audio.begin(), audio.end(), family) != audio.end()) return CodecKind::audio;
    if (std::find(video.begin(), video.end(), family) != video.end()) return CodecKind::video;
    return CodecKind::other;
}

// Missing CODECS gives an empty list, which shows neither audio nor video.
std::vector<CodecKind> codecKinds(const std::optional<std::string>& codecs) {
    std::vector<CodecKind> kinds;
    if (!codecs) return kinds;
    for (const auto& codec : splitDroppingEmpty(*codecs, ',')) kinds.push_back(kindOf(codec));
    return kinds;
}

bool contains(const std::vector<CodecKind>& kinds, CodecKind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

HlsMasterLines::Rendition renditionOf(std::string_view line) {
    // A line whose attributes cannot be read still yields a rendition, with empty fields and no
    // URI.
    const auto attributes = M3U8AttributeList::dictionary("EXT-X-MEDIA", line).value_or(M3U8Attributes{});
    HlsMasterLines::Rendition rendition{std::string(line), valueOr(attributes, "TYPE"),
                                        valueOr(attributes, "GROUP-ID"), valueOr(attributes, "NAME"),
                                        valueOr(attributes, "LANGUAGE")};
    rendition.isDefault = valueOr(attributes, "DEFAULT") == "YES";
    // An empty URI counts as none, so a set `uri` always has text to resolve.
    if (auto uri = attributes.find("URI"); uri != attributes.end() && !uri->second.empty()) rendition.uri = uri->second;
    return rendition;
}

/// `attributes` is reused from line to line, so that a master of many variants makes no
/// dictionary for each of them.
HlsMasterLines::Variant variantOf(std::string_view line, M3U8AttributeList& attributes) {
    HlsMasterLines::Variant variant;
    variant.line = line;
    // An unreadable attribute list still leaves a variant with its line, so its URI stays
    // findable; it just names no codecs, resolution or groups.
    if (!attributes.split("EXT-X-STREAM-INF", line)) return variant;
    if (auto codecs = attributes.value("CODECS")) variant.codecs = std::string(*codecs);
    variant.hasResolution = attributes.value("RESOLUTION").has_value();
    for (const char* type : {"AUDIO", "VIDEO", "SUBTITLES", "CLOSED-CAPTIONS"}) {
        // Type and group name together form the key that `index` files renditions under, so an
        // audio and a subtitle group may share a name.
        if (auto group = attributes.value(type)) variant.groups.emplace_back(type, std::string(*group));
    }
    return variant;
}

/// The line with its quoted URI attribute replaced by `uri`.
std::string withUri(const std::string& line, const std::string& written, const std::string& uri) {
    const std::string quoted = "\"" + written + "\"";
    // Searching from the attribute name on keeps an equal quoted text earlier in the line, such as
    // NAME="a.m3u8", from being replaced instead.
    const auto attribute = line.find("URI=");
    const auto at = line.find(quoted, attribute == std::string::npos ? 0 : attribute);
    if (at == std::string::npos) return line;
    return line.substr(0, at) + "\"" + uri + "\"" + line.substr(at + quoted.size());
}

/// The rendition line with its DEFAULT attribute set to `yes`.
std::string withDefault(std::string_view line, bool yes) {
    const std::string value = yes ? "YES" : "NO";
    // The separator before the name makes it a whole attribute; the colon covers DEFAULT as the
    // first one in the list.
    for (const char* before : {",", ":"}) {
        const auto at = line.find(std::string(before) + "DEFAULT=");
        if (at == std::string_view::npos) continue;
        // Skips the separator (1) and "DEFAULT=" (8). In ",DEFAULT=YES,AUTOSELECT=YES" only the
        // first YES is replaced, since the value ends at the next comma or the line's end.
        const auto start = at + 1 + 8;
        const auto end = std::min(line.find(',', start), line.size());
        return std::string(line.substr(0, start)) + value + std::string(line.substr(end));
    }
    // In HLS a missing DEFAULT means NO, so the attribute is added only for yes.
    return yes ? std::string(line) + ",DEFAULT=YES" : std::string(line);
}

/// At most how many variants `text` has: the variants' lines are held in one piece, made once
/// (growing it step by step would hold the old and the new piece at once).
std::size_t variantTagCount(std::string_view text) {
    constexpr std::string_view tag = "#EXT-X-STREAM-INF";
    std::size_t count = 0;
    for (auto at = text.find(tag); at != std::string_view::npos; at = text.find(tag, at + tag.size())) ++count;
    return count;
}

}  // namespace

HlsMasterLines HlsMasterLines::parse(std::string_view text) {
    HlsMasterLines lines;
    lines.variants_.reserve(variantTagCount(text));
    M3U8AttributeList attributes;
    // The tag waiting for its URI line. Blank lines, comments and other tags may stand between
    // them; a second variant tag replaces the first, and a tag with no URI line after it yields no
    // variant.
    std::optional<std::string_view> pendingVariant;
    forEachLine(text, [&](std::string_view line, std::string_view) {
        if (line.empty()) return;
        if (line.front() != '#') {
            if (pendingVariant) {
                Variant variant = variantOf(*pendingVariant, attributes);
                variant.uri = line;
                lines.variants_.push_back(std::move(variant));
                pendingVariant.reset();
            }
        } else if (isTagLine(line, "#EXT-X-STREAM-INF")) {
            pendingVariant = line;
        } else if (isTagLine(line, "#EXT-X-MEDIA")) {
            lines.renditions_.push_back(renditionOf(line));
        } else if (isTagLine(line, "#EXTM3U") || isTagLine(line, "#EXT-X-VERSION") ||
                   isTagLine(line, "#EXT-X-INDEPENDENT-SEGMENTS") || isTagLine(line, "#EXT-X-START")) {
            lines.sessionLines_.emplace_back(line);
        }
    });
    // The look-ups hold views into the renditions' strings, which may move while the vector grows,
    // so they are made once all lines are in.
    lines.index();
    return lines;
}

void HlsMasterLines::index() {
    variantByUri_.reserve(variants_.size());
    firstOfItsUri_.reserve(variants_.size());
    for (std::size_t i = 0; i < variants_.size(); ++i) {
        // `emplace` keeps the first entry for a repeated URI: a, b, a gives true, true, false, and
        // "a" stays mapped to 0.
        firstOfItsUri_.push_back(variantByUri_.emplace(variants_[i].uri, i).second);
        anyResolution_ = anyResolution_ || variants_[i].hasResolution;
    }
    for (std::size_t i = 0; i < renditions_.size(); ++i) {
        const auto& rendition = renditions_[i];
        renditionsByGroup_[{rendition.type, rendition.groupId}].push_back(i);
        if (rendition.type == "AUDIO" && rendition.uri) audioRenditionUris_.insert(*rendition.uri);
    }
}

const HlsMasterLines::Variant* HlsMasterLines::variant(std::string_view uri) const {
    auto found = variantByUri_.find(uri);
    return found != variantByUri_.end() ? &variants_[found->second] : nullptr;
}

const HlsMasterLines::Variant* HlsMasterLines::variant(std::string_view uri, std::size_t hint) const {
    // The hint is taken only when it is the first variant of its URI, so both overloads give the
    // same answer; a wrong or too large hint merely costs the look-up.
    if (hint < variants_.size() && firstOfItsUri_[hint] && variants_[hint].uri == uri) return &variants_[hint];
    return variant(uri);
}

std::vector<const HlsMasterLines::Rendition*> HlsMasterLines::renditionsOf(const Variant& variant) const {
    std::vector<std::size_t> indices;
    for (const auto& group : variant.groups) {
        if (auto found = renditionsByGroup_.find(group); found != renditionsByGroup_.end()) {
            indices.insert(indices.end(), found->second.begin(), found->second.end());
        }
    }
    // Groups are gathered by type, AUDIO first, so a subtitle rendition at 0 and an audio one at 1
    // arrive as 1, 0; sorting restores file order.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::vector<const Rendition*> named;
    for (std::size_t i : indices) named.push_back(&renditions_[i]);
    return named;
}

bool HlsMasterLines::isAudioOnly(const Variant& variant) const {
    const auto kinds = codecKinds(variant.codecs);
    // A video codec settles it even beside audio, as in "avc1.4d401f,mp4a.40.2". Absent or
    // unrecognised codecs decide nothing and leave it to the URI and the resolution.
    if (contains(kinds, CodecKind::video)) return false;
    if (contains(kinds, CodecKind::audio)) return true;
    // A missing RESOLUTION tells something only if another variant has one; in a master that never
    // states it, no variant is judged by it.
    return audioRenditionUris_.count(variant.uri) > 0 || (!variant.hasResolution && anyResolution_);
}

std::string HlsMasterLines::oneVariantMaster(const Variant& variant, const Url& variantUrl, const Url& masterUrl) const {
    const auto named = renditionsOf(variant);
    if (std::none_of(named.begin(), named.end(), [](const Rendition* r) { return r->uri.has_value(); })) return {};
    std::string text;
    for (const auto& line : sessionLines_) text += line + "\n";
    // A playlist must start with this tag, so it is put in front when the kept lines do not begin
    // with it.
    if (sessionLines_.empty() || !startsWith(sessionLines_.front(), "#EXTM3U")) text = "#EXTM3U\n" + text;
    for (const Rendition* rendition : named) {
        std::string line = rendition->line;
        if (rendition->uri) {
            // A URI that does not parse leaves the line as written; one with a scheme is already
            // absolute and is not joined to the master.
            if (auto reference = Url::fromString(*rendition->uri)) {
                const Url absolute = reference->scheme() ? *reference : masterUrl.joiningReference(*reference);
                line = withUri(line, *rendition->uri, absolute.absoluteString());
            }
        }
        text += line + "\n";
    }
    // The tag line goes in unchanged, so its group names still match the GROUP-IDs of the
    // renditions above it.
    return text.append(variant.line).append("\n").append(variantUrl.absoluteString()).append("\n");
}

std::string HlsMasterLines::choosingAudio(std::string_view text, std::string_view name, std::string_view language) {
    std::string out;
    // The extra bytes leave room for DEFAULT attributes added to lines that had none.
    out.reserve(text.size() + 64);
    forEachLine(text, [&](std::string_view line, std::string_view terminator) {
        const auto rendition = isTagLine(line, "#EXT-X-MEDIA") ? std::optional(renditionOf(line)) : std::nullopt;
        if (rendition && rendition->type == "AUDIO") {
            // Name and language must both match. A rendition without LANGUAGE has an empty one, so
            // it matches only an empty `language`.
            out += withDefault(line, rendition->name == name && rendition->language == language);
        } else {
            out.append(line);
        }
        out.append(terminator);
    });
    return out;
}

std::string HlsMasterLines::removingVariants(std::string_view text, const std::set<std::string, std::less<>>& uris) {
    std::string out;
    out.reserve(text.size());
    // A variant's tag line, with any blank or comment lines before its URI line.
    std::optional<std::string> pendingVariant;
    forEachLine(text, [&](std::string_view line, std::string_view terminator) {
        const std::string whole = std::string(line).append(terminator);
        if (isTagLine(line, "#EXT-X-STREAM-INF")) {
            // A tag followed by another tag has no URI to match against the set, so it is written
            // out as it was.
            if (pendingVariant) out += *pendingVariant;
            pendingVariant = whole;
        } else if (!pendingVariant) {
            out += whole;
        } else if (line.empty() || line.front() == '#') {
            *pendingVariant += whole;
        } else {
            // The tag can be judged only here, at its URI. A listed URI drops the whole block,
            // including the blank and comment lines held since the tag.
            if (!uris.count(line)) out += *pendingVariant + whole;
            pendingVariant.reset();
        }
    });
    // A tag at the end of the text with no URI line is kept too.
    if (pendingVariant) out += *pendingVariant;
    return out;
}

}  // namespace zuvo
