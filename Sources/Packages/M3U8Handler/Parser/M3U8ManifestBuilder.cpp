#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"
#include "Packages/M3U8Handler/Parser/M3U8AttributeListLease.h"
#include "Packages/M3U8Handler/Parser/M3U8SegmentStorage.h"
#include "Packages/M3U8Handler/Parser/M3U8Values.h"
#include "Packages/M3U8Handler/Readers/M3U8FileBufferedReader.h"
#include "Packages/M3U8Handler/Readers/M3U8ReaderBuilder.h"
#include "Packages/M3U8Handler/Readers/M3U8StringBufferedReader.h"

namespace zuvo {
namespace {

using std::string_view;
constexpr std::size_t npos = string_view::npos;

bool startsWith(string_view line, string_view prefix) {
    return line.size() >= prefix.size() && std::memcmp(line.data(), prefix.data(), prefix.size()) == 0;
}

// A tag line names `tag` when the name ends right after it: at ":", at the end of the line or
// at a blank or control character (a CR that the reader left). "#EXT-X-DISCONTINUITY" is then
// no match for "#EXT-X-DISCONTINUITY-SEQUENCE:4".
bool isTag(string_view line, string_view tag) {
    if (!startsWith(line, tag)) return false;
    if (line.size() == tag.size()) return true;
    const char next = line[tag.size()];
    return next == ':' || static_cast<unsigned char>(next) <= ' ';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isAllBlanks(string_view line) {
    return std::all_of(line.begin(), line.end(), isBlank);
}

string_view withoutTrailingBlanks(string_view line) {
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

enum class LineClass { empty, tag, comment, uri };

// Lines are taken as they are, blanks included; a tag is any line that begins with "#EXT".
LineClass classify(string_view line) {
    if (line.empty()) return LineClass::empty;
    if (line[0] != '#') return LineClass::uri;
    if (line.size() >= 4 && line[1] == 'E' && line[2] == 'X' && line[3] == 'T') return LineClass::tag;
    return LineClass::comment;
}

// ---------------------------------------------------------------------------- master playlist

// One pass over the pairs; a later pair of the same name replaces an earlier one.
void applyStreamInf(M3U8MediaPlaylist& variant, const M3U8AttributeList& attributes) {
    std::optional<string_view> programId, bandwidth, frameRate, codecs, resolution;
    for (const auto& [name, value] : attributes.attributes()) {
        if (name == "BANDWIDTH") bandwidth = value;
        else if (name == "RESOLUTION") resolution = value;
        else if (name == "CODECS") codecs = value;
        else if (name == "FRAME-RATE") frameRate = value;
        else if (name == "PROGRAM-ID") programId = value;
    }
    const auto integerOf = [](std::optional<string_view> text) {
        return text ? m3u8values::integer(*text) : std::nullopt;
    };
    variant.programId = integerOf(programId).value_or(-1);
    variant.bandwidth = integerOf(bandwidth).value_or(0);
    if (frameRate) variant.frameRate = m3u8values::float32(*frameRate);
    if (codecs) variant.codecs.emplace(*codecs);
    if (resolution) variant.resolution = m3u8values::size(*resolution);
}

// A master names a few variants and renditions or many: room for eight from the first on saves
// the first steps of the vector's doubling.
template <class Item>
void makeRoomForFirst(std::vector<Item>& items) {
    if (items.capacity() == 0) items.reserve(8);
}

// `text`: the whole playlist when it is held in memory (its lines are views into it), else
// empty; the attribute search may then read past a line's end.
template <class Reader>
void readMaster(Reader& reader, M3U8MasterPlaylist& master,
                const M3U8ManifestBuilder::OnMediaPlaylist& onMediaPlaylist, string_view text = {}) {
    const char* const textEnd = text.data() + text.size();
    const auto readable = [&](string_view line) {
        return text.empty() ? line.size() : static_cast<std::size_t>(textEnd - line.data());
    };
    std::shared_ptr<M3U8MediaPlaylist> current;
    M3U8AttributeListLease lease;
    M3U8AttributeList& attributes = lease.list();
    while (const auto next = reader.readLine()) {
        const string_view line = *next;
        switch (classify(line)) {
        case LineClass::uri:
            // Each variant tag takes the first URI line after it; a stray URI line names nothing
            // (taking it for the previous variant again would add that variant twice under
            // another path). Blanks are no part of a URI.
            if (current && !isAllBlanks(line)) {
                current->path.emplace(withoutTrailingBlanks(line));
                makeRoomForFirst(master.playlists);
                master.addPlaylist(current);
                if (onMediaPlaylist) onMediaPlaylist(current);
                current.reset();
            }
            break;
        case LineClass::tag:
            if (isTag(line, "#EXT-X-STREAM-INF")) {
                current = std::make_shared<M3U8MediaPlaylist>();
                if (attributes.split("EXT-X-STREAM-INF", line, readable(line))) applyStreamInf(*current, attributes);
            } else if (isTag(line, "#EXT-X-I-FRAME-STREAM-INF")) {
                if (attributes.split("EXT-X-I-FRAME-STREAM-INF", line, readable(line))) {
                    makeRoomForFirst(master.iframes);
                    master.addIFrame(M3U8MediaIFrame::parse(attributes));
                }
            } else if (isTag(line, "#EXT-X-MEDIA")) {
                if (attributes.split("EXT-X-MEDIA", line, readable(line))) {
                    if (auto mediaType = M3U8MediaType::parse(attributes)) {
                        makeRoomForFirst(master.mediaTypes);
                        master.addMediaType(std::move(*mediaType));
                    }
                }
            }
            break;
        case LineClass::empty:
        case LineClass::comment:
            break;
        }
    }
    if (master.playlists.empty()) master.errors.push_back(M3U8Error::emptyMasterplaylist());
    reader.close();
}

// ----------------------------------------------------------------------------- media playlist

struct ByteRange {
    std::optional<std::int64_t> length;
    std::optional<std::int64_t> start;
};

// Segments and their texts live in one storage per parse, which the segments share through
// aliasing pointers; it is made with the first segment.
class SegmentAllocator {
public:
    /// `text`: the whole playlist when it is held in memory (its lines are views into it),
    /// else empty.
    explicit SegmentAllocator(string_view text) : textBytes_(text.size()), textEnd_(text.data() + text.size()) {}

    M3U8MediaSegment* make() {
        if (!storage_) storage_ = std::make_shared<M3U8SegmentStorage>(textBytes_);
        return storage_->make();
    }

    /// `text` kept in the storage of the segments made so far.
    string_view keep(string_view text) { return storage_->keep(text, textBytes_ != 0 ? textEnd_ : nullptr); }

    /// An owning pointer to a segment made here.
    std::shared_ptr<M3U8MediaSegment> share(M3U8MediaSegment* segment) const { return {storage_, segment}; }

private:
    std::size_t textBytes_;
    const char* textEnd_;
    std::shared_ptr<M3U8SegmentStorage> storage_;
};

// A byte range or a discontinuity belongs to the segment whose EXTINF or URI line follows it,
// wherever it stands: before the first EXTINF, between a URI line and the next EXTINF, or
// between an EXTINF and its URI line.
struct MediaState {
    explicit MediaState(string_view text) : segments(text) {}

    SegmentAllocator segments;
    M3U8MediaSegment* current = nullptr;  // always the segment made last
    bool linesMayHoldTerminators = true;
    std::int64_t sequence = 0;
    bool pendingDiscontinuity = false;
    std::optional<ByteRange> pendingRange;

    void applyPending(M3U8MediaSegment& segment) {
        if (pendingDiscontinuity) segment.discontinuity = true;
        if (pendingRange) {
            segment.subrangeLength = pendingRange->length;
            segment.subrangeStart = pendingRange->start;
        }
        pendingDiscontinuity = false;
        pendingRange.reset();
    }
};

// The comma usually follows a few digits: the eight bytes after the colon are searched at once
// (a byte equal to the comma becomes a zero byte of `word ^ commas`; the lowest high bit of
// `zeroBytes` marks the first exactly), so that the duration's length takes no branch.
std::size_t findCommaAfterDuration(string_view line, std::size_t from) {
    if (std::endian::native == std::endian::little && from + 8 <= line.size()) {
        constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080, commas = ones * ',';
        std::uint64_t word;
        std::memcpy(&word, line.data() + from, 8);
        const std::uint64_t zeroBytes = ((word ^ commas) - ones) & ~(word ^ commas) & highs;
        if (zeroBytes != 0) return from + static_cast<std::size_t>(__builtin_ctzll(zeroBytes)) / 8;
        from += 8;
    }
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] == ',') return i;
    }
    return npos;
}

// The duration is the text between the tag's ":" and the first comma, the title everything
// after that comma. Without a comma, a number after the ":" is the duration and there is no
// title (some packagers leave the comma out); anything else has no duration and the whole line
// is its title.
//
// The duration is read into a plain float and stored into the segment directly: a float handed
// back in an optional goes through memory as two stores read back as one, which stalls.
void fillFromInf(M3U8MediaSegment* segment, string_view line, SegmentAllocator& storage) {
    const std::size_t colon = line.size() > 7 && line[7] == ':' ? 7 : line.find(':');
    const std::size_t comma = colon == npos ? npos : findCommaAfterDuration(line, colon + 1);
    float duration;
    if (comma == npos) {
        if (colon != npos && m3u8text::parseFloat(line.substr(colon + 1), duration)) {
            segment->duration = duration;
            return;
        }
        segment->title.emplace(M3U8String::borrowed, storage.keep(line));
    } else {
        if (m3u8text::parseFloat(line.substr(colon + 1, comma - colon - 1), duration)) segment->duration = duration;
        segment->title.emplace(M3U8String::borrowed, storage.keep(line.substr(comma + 1)));
    }
}

bool isAsciiDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

std::size_t asciiDigitsEnd(string_view text, std::size_t from) {
    while (from < text.size() && isAsciiDigit(text[from])) ++from;
    return from;
}

// ASCII digits as a number, stored into `value` directly (see fillFromInf): up to 18 cannot
// overflow, more go to the general reading.
void readAsciiDigits(string_view digits, std::optional<std::int64_t>& value) {
    if (digits.size() > 18) {
        value = m3u8values::integer(digits);
        return;
    }
    std::int64_t number = 0;
    for (const char c : digits) number = number * 10 + (c - '0');
    value = number;
}

// The usual shape, "#EXT-X-BYTERANGE:" LENGTH ["@" OFFSET] in ASCII digits and nothing else,
// which the general rule below reads the same way. Fills `range` in place: a range handed back
// by value would be read whole right after being written field by field, which stalls.
bool readPlainByteRange(string_view line, ByteRange& range) {
    constexpr std::size_t start = sizeof("#EXT-X-BYTERANGE:") - 1;
    if (line.size() <= start || line[start - 1] != ':') return false;
    const std::size_t at = asciiDigitsEnd(line, start);
    if (at == start) return false;
    if (at != line.size() && (line[at] != '@' || at + 1 == line.size() || asciiDigitsEnd(line, at + 1) != line.size())) {
        return false;
    }
    readAsciiDigits(line.substr(start, at - start), range.length);
    if (at != line.size()) readAsciiDigits(line.substr(at + 1), range.start);
    return true;
}

void readByteRange(string_view line, bool mayHoldTerminators, ByteRange& range) {
    if (readPlainByteRange(line, range)) return;
    if (line.find('@') != npos) {
        if (const auto groups = m3u8values::rangeWithOffset(line, mayHoldTerminators)) {
            range.length = m3u8values::integer(groups->first);
            range.start = m3u8values::integer(groups->second);
        }
    } else if (const auto length = m3u8values::textAfterLastColon(line, mayHoldTerminators)) {
        range.length = m3u8values::integer(*length);
    }
}

std::optional<std::int64_t> tagInteger(string_view line, bool mayHoldTerminators) {
    const auto digits = m3u8values::digitsAfterLastColon(line, mayHoldTerminators);
    return digits ? m3u8values::integer(*digits) : std::nullopt;
}

// A sub-range without an offset starts at the byte after the previous segment's sub-range when
// both are ranges of the same resource; otherwise its start stays unknown.
void continueSubrange(const M3U8MediaSegment& previous, M3U8MediaSegment& segment) {
    if (!segment.subrangeLength || segment.subrangeStart || &previous == &segment) return;
    if (!previous.subrangeLength || !previous.subrangeStart || previous.path != segment.path) return;
    std::int64_t end = 0;
    if (__builtin_add_overflow(*previous.subrangeStart, *previous.subrangeLength, &end)) return;
    segment.subrangeStart = end;
}

void handleMediaTag(string_view line, MediaState& state, M3U8MediaPlaylist& playlist) {
    if (isTag(line, "#EXTINF")) {
        state.current = state.segments.make();
        fillFromInf(state.current, line, state.segments);
        state.applyPending(*state.current);
    } else if (isTag(line, "#EXT-X-BYTERANGE")) {
        readByteRange(line, state.linesMayHoldTerminators, state.pendingRange.emplace());
    } else if (isTag(line, "#EXT-X-DISCONTINUITY")) {
        state.pendingDiscontinuity = true;
    } else if (isTag(line, "#EXT-X-VERSION")) {
        playlist.version = tagInteger(line, state.linesMayHoldTerminators);
    } else if (isTag(line, "#EXT-X-TARGETDURATION")) {
        playlist.targetDuration = tagInteger(line, state.linesMayHoldTerminators);
    } else if (isTag(line, "#EXT-X-MEDIA-SEQUENCE")) {
        if (const auto sequence = tagInteger(line, state.linesMayHoldTerminators)) {
            playlist.mediaSequence = sequence;
            state.sequence = *sequence;
        }
    }
}

template <class Reader>
void readMedia(Reader& reader, const std::shared_ptr<M3U8MediaPlaylist>& playlist,
               const M3U8ManifestBuilder::OnMediaSegment& onMediaSegment, string_view text = {}) {
    MediaState state(text);
    const std::size_t textBytes = text.size();
    // The in-memory source splits at every terminator, so its lines hold none.
    state.linesMayHoldTerminators = !std::is_same_v<Reader, M3U8StringBufferedReader>;
    const std::weak_ptr<M3U8MediaPlaylist> owner = playlist;
    // Room for a segment per 64 bytes (a usual segment takes more), or 64 when the size is unknown.
    if (playlist->segments.capacity() == 0) playlist->segments.reserve(std::max<std::size_t>(64, textBytes / 64));
    while (const auto next = reader.readLine()) {
        const string_view line = *next;
        switch (classify(line)) {
        case LineClass::uri:
            // A further URI line before the next EXTINF appends the same segment again.
            if (state.current) {
                M3U8MediaSegment& segment = *state.current;
                state.applyPending(segment);
                segment.mediaPlaylist = owner;
                segment.path.emplace(M3U8String::borrowed, state.segments.keep(line));
                if (!playlist->segments.empty()) continueSubrange(*playlist->segments.back(), segment);
                segment.sequence = state.sequence;
                if (state.sequence < std::numeric_limits<std::int64_t>::max()) ++state.sequence;
                playlist->addSegment(state.segments.share(state.current));
                if (onMediaSegment) onMediaSegment(playlist->segments.back());
            }
            break;
        case LineClass::tag:
            handleMediaTag(line, state, *playlist);
            break;
        case LineClass::empty:
        case LineClass::comment:
            break;
        }
    }
    if (playlist->segments.empty()) playlist->errors.push_back(M3U8Error::emptyMediaplaylist());
    reader.close();
}

// --------------------------------------------------------------------------- segment rewriting

// The pieces of `text` between separators, empty pieces dropped.
template <class FindSeparator>
std::vector<string_view> splitDroppingEmpty(string_view text, FindSeparator findSeparator) {
    std::vector<string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t separatorLength = 0;
        const std::size_t at = findSeparator(text, start, separatorLength);
        const std::size_t end = at == npos ? text.size() : at;
        if (end > start) pieces.push_back(text.substr(start, end - start));
        if (at == npos) break;
        start = at + separatorLength;
    }
    return pieces;
}

std::size_t findLoneLf(string_view text, std::size_t from, std::size_t& length) {
    length = 1;
    for (std::size_t at = text.find('\n', from); at != npos; at = text.find('\n', at + 1)) {
        if (at == 0 || text[at - 1] != '\r') return at;
    }
    return npos;
}

std::size_t findCrLf(string_view text, std::size_t from, std::size_t& length) {
    length = 2;
    return text.find("\r\n", from);
}

void appendRewrittenSection(string_view section, string_view baseUrl, std::string& out) {
    const std::vector<string_view> parts = splitDroppingEmpty(section, findCrLf);
    std::vector<bool> prefixed(parts.size(), false);
    if (parts.size() >= 2) {
        for (std::size_t i = 0; i < parts.size();) {
            if (parts[i].find("#EXTINF:") != npos && i + 1 < parts.size()) {
                prefixed[i + 1] = true;
                i += 2;
            } else {
                i += 1;
            }
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.append("\r\n");
        if (prefixed[i]) out.append(baseUrl);
        out.append(parts[i]);
    }
}

}  // namespace

std::shared_ptr<M3U8MasterPlaylist> M3U8ManifestBuilder::parseMasterPlaylist(
    M3U8BufferedReader& reader, const OnMediaPlaylist& onMediaPlaylist) const {
    auto master = std::make_shared<M3U8MasterPlaylist>();
    if (auto* text = dynamic_cast<M3U8StringBufferedReader*>(&reader)) {
        readMaster(*text, *master, onMediaPlaylist);
    } else {
        readMaster(reader, *master, onMediaPlaylist);
    }
    return master;
}

std::shared_ptr<M3U8MediaPlaylist> M3U8ManifestBuilder::parseMediaPlaylist(
    M3U8BufferedReader& reader, std::shared_ptr<M3U8MediaPlaylist> mediaPlaylist,
    const OnMediaSegment& onMediaSegment) const {
    if (!mediaPlaylist) mediaPlaylist = std::make_shared<M3U8MediaPlaylist>();
    if (auto* text = dynamic_cast<M3U8StringBufferedReader*>(&reader)) {
        readMedia(*text, mediaPlaylist, onMediaSegment);
    } else {
        readMedia(reader, mediaPlaylist, onMediaSegment);
    }
    return mediaPlaylist;
}

// The in-memory paths read with a reader on the stack: a parse of a short text should cost
// no more allocations than its model needs.
std::shared_ptr<M3U8MasterPlaylist> M3U8ManifestBuilder::parseMasterPlaylistFromString(
    std::string_view string, const OnMediaPlaylist& onMediaPlaylist) const {
    M3U8StringBufferedReader reader(M3U8StringBufferedReader::borrowed, string);
    auto master = std::make_shared<M3U8MasterPlaylist>();
    readMaster(reader, *master, onMediaPlaylist, string);
    return master;
}

std::shared_ptr<M3U8MasterPlaylist> M3U8ManifestBuilder::parseMasterPlaylistFromFile(
    const std::string& path, const OnMediaPlaylist& onMediaPlaylist) const {
    const auto reader = M3U8ReaderBuilder::shared().createReader(M3U8ReaderBuilder::ReaderType::file(path));
    return parseMasterPlaylist(*reader, onMediaPlaylist);
}

std::shared_ptr<M3U8MediaPlaylist> M3U8ManifestBuilder::parseMediaPlaylistFromString(
    std::string_view string, std::shared_ptr<M3U8MediaPlaylist> mediaPlaylist,
    const OnMediaSegment& onMediaSegment) const {
    M3U8StringBufferedReader reader(M3U8StringBufferedReader::borrowed, string);
    if (!mediaPlaylist) mediaPlaylist = std::make_shared<M3U8MediaPlaylist>();
    readMedia(reader, mediaPlaylist, onMediaSegment, string);
    return mediaPlaylist;
}

std::shared_ptr<M3U8MediaPlaylist> M3U8ManifestBuilder::parseMediaPlaylistFromFile(
    const std::string& path, std::shared_ptr<M3U8MediaPlaylist> mediaPlaylist,
    const OnMediaSegment& onMediaSegment) const {
    const auto reader = M3U8ReaderBuilder::shared().createReader(M3U8ReaderBuilder::ReaderType::file(path));
    return parseMediaPlaylist(*reader, std::move(mediaPlaylist), onMediaSegment);
}

std::shared_ptr<M3U8MasterPlaylist> M3U8ManifestBuilder::parseMasterPlaylistFromURL(
    const Url& url, const OnMediaPlaylist& onMediaPlaylist) const {
    const auto reader = M3U8ReaderBuilder::shared().createReader(M3U8ReaderBuilder::ReaderType::http(url));
    return parseMasterPlaylist(*reader, onMediaPlaylist);
}

std::shared_ptr<M3U8MediaPlaylist> M3U8ManifestBuilder::parseMediaPlaylistFromURL(
    const Url& url, std::shared_ptr<M3U8MediaPlaylist> mediaPlaylist,
    const OnMediaSegment& onMediaSegment) const {
    const auto reader = M3U8ReaderBuilder::shared().createReader(M3U8ReaderBuilder::ReaderType::http(url));
    return parseMediaPlaylist(*reader, std::move(mediaPlaylist), onMediaSegment);
}

std::shared_ptr<M3U8MasterPlaylist> M3U8ManifestBuilder::parse(const Url& url,
                                                               const OnMediaPlaylist& onMediaPlaylist,
                                                               const OnMediaSegment& onMediaSegment) const {
    auto master = parseMasterPlaylistFromURL(url, onMediaPlaylist);
    for (const auto& variant : master->playlists) {
        if (!variant->path) continue;
        const std::string& path = *variant->path;
        std::optional<Url> variantUrl;
        if (startsWith(path, "http") || startsWith(path, "file")) {
            variantUrl = Url::fromString(path);
            if (!variantUrl) continue;
        } else if (const auto reference = Url::fromString(path)) {
            variantUrl = url.joiningReference(*reference);
        } else {
            variantUrl = url.deletingLastPathComponent().appendingPathComponent(path);
        }
        parseMediaPlaylistFromURL(*variantUrl, variant, onMediaSegment);
    }
    return master;
}

// The text is split at every LF that does not end a CR LF pair, then each piece at every CR LF
// pair, empty parts dropped either way; within a piece of two or more parts, the part after
// one that holds "#EXTINF:" gets `baseUrl` in front (no separator). A part holding "#EXTINF:"
// that ends its piece has nothing after it to rewrite and stays as it is.
std::optional<std::vector<std::uint8_t>> M3U8ManifestBuilder::transformManifestWith(
    std::string_view baseUrl, std::string_view from) const {
    std::string out;
    out.reserve(from.size());
    const std::vector<string_view> sections = splitDroppingEmpty(from, findLoneLf);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (i > 0) out.push_back('\n');
        appendRewrittenSection(sections[i], baseUrl, out);
    }
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

}  // namespace zuvo
