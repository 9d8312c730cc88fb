// The attribute-list split over any line, against a plain implementation of the same grammar:
// every piece scanned byte by byte, each quote opening or closing a quoted stretch.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"
#include "Packages/M3U8Handler/Parser/M3U8Text.h"

namespace {

// Copies the line without any "#NAME:" for the given tag, wherever it stands, even inside quotes.
// For "#EXT-X-MEDIA:A=1" the match is 11 long, so 13 bytes are skipped and "A=1" is left. A name
// with no colon after it is kept.
std::string withoutTagNames(std::string_view meta, std::string_view line) {
    std::string text;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 0;
        if (line[i] == '#' && zuvo::m3u8text::matchesCaseInsensitive(line, i + 1, meta, length) &&
            i + 1 + length < line.size() && line[i + 1 + length] == ':') {
            i += length + 2;
        } else {
            text.push_back(line[i++]);
        }
    }
    return text;
}

// Drops every quote, inner ones included: "a"b" becomes ab.
std::string unquoted(std::string_view value) {
    std::string text;
    for (const char c : value) {
        if (c != '"') text.push_back(c);
    }
    return text;
}

// Blanks around a name are no part of it; a name of blanks alone names nothing.
void add(zuvo::M3U8Attributes& pairs, std::string_view name, std::string value) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    // A repeated name keeps its last value: A=1,A=2 gives 2.
    pairs.insert_or_assign(std::string(name), std::move(value));
}

zuvo::M3U8Attributes reference(std::string_view meta, std::string_view line) {
    const std::string text = withoutTagNames(meta, line);
    zuvo::M3U8Attributes pairs;
    std::size_t start = 0;
    // The bound includes text.size(), so the empty piece after a final comma is visited and then
    // dropped.
    while (start <= text.size()) {
        // The position of the first '=' outside quotes, counted from the start of the piece. The
        // quote state starts afresh with each piece, and an unclosed quote runs to the end of the
        // text.
        std::size_t i = start, equals = std::string::npos;
        bool quoted = false;
        for (; i < text.size(); ++i) {
            if (text[i] == '"') quoted = !quoted;
            else if (!quoted && text[i] == ',') break;
            else if (!quoted && text[i] == '=' && equals == std::string::npos) equals = i - start;
        }
        const std::string_view piece = std::string_view(text).substr(start, i - start);
        if (!piece.empty()) {
            // A piece without '=' is its own name and value, with quotes removed from the value
            // only. One that starts with '=' has no name and is dropped.
            if (equals == std::string::npos) add(pairs, piece, unquoted(piece));
            else if (equals > 0) add(pairs, piece.substr(0, equals), unquoted(piece.substr(equals + 1)));
        }
        start = i + 1;
    }
    return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::string_view kMetas[] = {"EXT-X-STREAM-INF", "EXT-X-I-FRAME-STREAM-INF", "EXT-X-MEDIA"};
    // The first byte picks the tag and the rest is the line: a byte of 4 gives 4 % 3 = 1, the
    // second tag.
    const std::string_view meta = kMetas[data[0] % 3];
    const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);

    zuvo::M3U8AttributeList list;
    const bool found = list.split(meta, line);
    const auto expected = reference(meta, line);
    ZUVO_FUZZ_CHECK(found == !expected.empty());
    ZUVO_FUZZ_CHECK(list.toDictionary() == expected);
    for (const auto& [name, value] : list.attributes()) {
        ZUVO_FUZZ_CHECK(!name.empty() && value.find('"') == std::string_view::npos);
        // The lookup is dereferenced without a test for end(), which relies on the equality
        // checked above.
        ZUVO_FUZZ_CHECK(list.value(name) == std::string_view(expected.find(name)->second));
    }
    // A list reused for a second line forgets the first.
    list.split(meta, "#EXT-X-MEDIA:A=1");
    // This holds for all three tags: where the tag differs, "#EXT-X-MEDIA:A" simply becomes the
    // name of the one pair.
    ZUVO_FUZZ_CHECK(list.attributes().size() == 1);
    return 0;
}
