#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"

#include <algorithm>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Packages/M3U8Handler/Parser/M3U8Text.h"

namespace zuvo {
namespace {

// Length of "#" META ":" at `i`, compared without regard to case; 0 when it is not there.
std::size_t tagNameLength(std::string_view line, std::size_t i, std::string_view meta) {
    std::size_t metaLength = 0;
    if (line[i] != '#' || !m3u8text::matchesCaseInsensitive(line, i + 1, meta, metaLength)) return 0;
    const std::size_t colon = i + 1 + metaLength;
    // The 2 counts the "#" and the ":", so "#EXT-X-MEDIA:" gives 11 + 2 = 13. Without the colon
    // check, a longer tag name that merely starts with `meta` would be cut too.
    return colon < line.size() && line[colon] == ':' ? metaLength + 2 : 0;
}

std::size_t findByte(std::string_view text, std::size_t from, char byte) {
    // Must come before the subtraction below, which would wrap around for a `from` past the end.
    if (from >= text.size()) return std::string_view::npos;
    const void* hit = std::memchr(text.data() + from, byte, text.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
               : std::string_view::npos;
}

std::size_t findHash(std::string_view text, std::size_t from) { return findByte(text, from, '#'); }

// The first of the bytes `A`, `B` and `C` at or after `from`, or the text's size. Sixteen bytes
// are compared at once while `readable` bytes from the text's start allow it (past its end when
// the text lies in a larger one): the short rest of a line then takes no loop of its own.
template <char A, char B, char C>
std::size_t findFirstOf(std::string_view text, std::size_t from, std::size_t readable) {
    const std::size_t size = text.size();
#if defined(__SSE2__)
    for (; from < size && from + 16 <= readable; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(A)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(B))),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8(C)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) return std::min(size, from + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
#endif
    while (from < size && text[from] != A && text[from] != B && text[from] != C) ++from;
    return std::min(from, size);
}

std::size_t findQuote(std::string_view text, std::size_t from, std::size_t readable) {
    return findFirstOf<'"', '"', '"'>(text, from, readable);
}

// "#" META ":" opening the line as the tag names it (its usual place and case), or 0.
std::size_t exactTagNameLength(std::string_view line, std::string_view meta) {
    const bool opens = line.size() > meta.size() + 1 && line[0] == '#' && line[meta.size() + 1] == ':' &&
                       std::memcmp(line.data() + 1, meta.data(), meta.size()) == 0;
    return opens ? meta.size() + 2 : 0;
}

}  // namespace

bool M3U8AttributeList::split(std::string_view meta, std::string_view line, std::size_t readable) {
    attributes_.clear();
    const std::string_view text = removeTagNames(meta, line);
    // A view into the line may be read as far as the line may; the list's own copy to its end.
    const bool inLine = std::less_equal<>()(line.data(), text.data()) && std::less_equal<>()(text.data(), line.data() + line.size());
    readable_ = inLine ? std::max(readable, line.size()) - static_cast<std::size_t>(text.data() - line.data()) : text.size();
    values_.clear();
    // Unquoted values are never longer than the text, so views into values_ stay put.
    values_.reserve(text.size());
    for (std::size_t i = 0; i <= text.size();) i = splitPiece(text, i) + 1;
    return !attributes_.empty();
}

// Splits off the piece that starts at `start` and returns where it ends (at a comma or at the
// end). The common shapes, NAME=TOKEN and NAME="TEXT", are cut out directly; anything else
// (quotes elsewhere) goes through the general scan, in which every quote opens or closes a
// quoted stretch.
std::size_t M3U8AttributeList::splitPiece(std::string_view text, std::size_t start) {
    const std::size_t size = text.size();
    const std::size_t i = findFirstOf<'=', ',', '"'>(text, start, readable_);
    if (i == size || text[i] == ',') {
        const std::string_view piece = text.substr(start, i - start);
        if (!piece.empty()) add(piece, piece);
        return i;
    }
    if (text[i] == '=') {
        const std::size_t valueStart = i + 1;
        if (valueStart < size && text[valueStart] == '"') {
            const std::size_t close = findQuote(text, valueStart + 1, readable_);
            if (close < size && (close + 1 == size || text[close + 1] == ',')) {
                if (i > start) {
                    add(text.substr(start, i - start), text.substr(valueStart + 1, close - valueStart - 1));
                }
                return close + 1;
            }
        } else {
            const std::size_t end = findFirstOf<',', '"', ','>(text, valueStart, readable_);
            if (end == size || text[end] == ',') {
                if (i > start) {
                    add(text.substr(start, i - start), text.substr(valueStart, end - valueStart));
                }
                return end;
            }
        }
    }
    return splitQuotedPiece(text, start);
}

std::size_t M3U8AttributeList::splitQuotedPiece(std::string_view text, std::size_t start) {
    std::size_t equals = std::string_view::npos;
    bool quoted = false;
    std::size_t i = start;
    // An unclosed quote leaves `quoted` set, so the piece then runs to the end of the text, commas
    // included.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == ',') break;
            // Kept relative to the piece, as addPiece expects; later "=" signs belong to the
            // value.
            if (c == '=' && equals == std::string_view::npos) equals = i - start;
        }
    }
    addPiece(text.substr(start, i - start), equals);
    return i;
}

std::string_view M3U8AttributeList::removeTagNames(std::string_view meta, std::string_view line) {
    std::size_t firstLength = exactTagNameLength(line, meta);
    std::size_t first = 0;
    if (firstLength == 0) {
        first = findHash(line, 0);
        while (first != std::string_view::npos && (firstLength = tagNameLength(line, first, meta)) == 0) {
            first = findHash(line, first + 1);
        }
    }
    if (first == std::string_view::npos) return line;

    // Usually the tag name opens the line and is the only one: then the rest is a plain view.
    std::size_t next = findHash(line, first + firstLength);
    while (next != std::string_view::npos && tagNameLength(line, next, meta) == 0) {
        next = findHash(line, next + 1);
    }
    if (next == std::string_view::npos && first == 0) return line.substr(firstLength);

    text_.clear();
    std::size_t copied = 0;
    for (std::size_t at = first; at != std::string_view::npos;) {
        const std::size_t length = tagNameLength(line, at, meta);
        if (length == 0) {
            at = findHash(line, at + 1);
            continue;
        }
        text_.append(line.substr(copied, at - copied));
        copied = at + length;
        at = findHash(line, copied);
    }
    text_.append(line.substr(copied));
    return text_;
}

void M3U8AttributeList::addPiece(std::string_view piece, std::size_t equals) {
    if (equals == std::string_view::npos) {
        add(piece, unquoted(piece));
        return;
    }
    if (equals == 0) return;
    // With "=" as the last character the value is an empty view, and the pair is still added.
    add(piece.substr(0, equals), unquoted(piece.substr(equals + 1)));
}

std::string_view M3U8AttributeList::withoutBlanks(std::string_view name) {
    while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
    return name;
}

std::string_view M3U8AttributeList::unquoted(std::string_view value) {
    const auto quotes = std::count(value.begin(), value.end(), '"');
    if (quotes == 0) return value;
    if (quotes == 2 && value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    // Quotes inside the value rule out a plain view, so a"b"c is written to values_ as abc.
    // Appending must not reallocate, or views handed out for earlier pieces would dangle; the
    // reserve in split ensures that.
    const std::size_t start = values_.size();
    for (const char c : value) {
        if (c != '"') values_.push_back(c);
    }
    return std::string_view(values_).substr(start);
}

std::optional<std::string_view> M3U8AttributeList::value(std::string_view name) const {
    // Searching from the back lets the last pair win, in agreement with the overwriting in
    // toDictionary. Names are compared exactly, case included.
    for (auto it = attributes_.rbegin(); it != attributes_.rend(); ++it) {
        if (it->name == name) return it->value;
    }
    return std::nullopt;
}

void M3U8AttributeList::releaseLargeBuffers() {
    constexpr std::size_t kUsualBytes = 4096;
    constexpr std::size_t kUsualAttributes = 64;
    if (text_.capacity() > kUsualBytes) std::string().swap(text_);
    if (values_.capacity() > kUsualBytes) std::string().swap(values_);
    if (attributes_.capacity() > kUsualAttributes) {
        std::vector<Attribute> usual;
        usual.reserve(16);
        attributes_.swap(usual);
    }
}

M3U8Attributes M3U8AttributeList::toDictionary() const {
    M3U8Attributes dictionary;
    for (const auto& attribute : attributes_) {
        dictionary.insert_or_assign(std::string(attribute.name), std::string(attribute.value));
    }
    return dictionary;
}

std::optional<M3U8Attributes> M3U8AttributeList::dictionary(std::string_view meta,
                                                            std::string_view line) {
    M3U8AttributeList list;
    if (!list.split(meta, line)) return std::nullopt;
    // The strings must be copied out here, because views into the local list's buffers end with
    // it.
    return list.toDictionary();
}

}  // namespace zuvo
