// transformManifestWith over any text and base, against a plain implementation of the same
// splitting: pieces at LFs that end no CR LF pair, parts at CR LF pairs, empty ones dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"

namespace {

// Splits at CR LF pairs when crLf is set, otherwise at LFs with no CR before them; the other kind
// of line end stays in the piece. Empty pieces are dropped, so "a\n\nb" gives a and b.
std::vector<std::string> pieces(std::string_view text, bool crLf) {
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool split = crLf ? (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                                : (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'));
        if (!split) {
            current.push_back(text[i]);
            continue;
        }
        if (!current.empty()) out.push_back(current);
        current.clear();
        // Steps over the LF of the pair, which would otherwise open the next piece.
        if (crLf) ++i;
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// Puts the base before the part that follows an "#EXTINF:" part in the same section: with base
// "b/", "#EXTINF:4,\r\nx.ts" becomes "#EXTINF:4,\r\nb/x.ts".
std::string reference(std::string_view base, std::string_view text) {
    std::string result;
    const auto sections = pieces(text, false);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        auto parts = pieces(sections[s], true);
        if (parts.size() >= 2) {
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (parts[i].find("#EXTINF:") != std::string::npos && i + 1 < parts.size()) {
                    parts[i + 1] = std::string(base) + parts[i + 1];
                    // The prefixed part is passed over, so it does not count as a tag itself even
                    // if it contains "#EXTINF:".
                    ++i;
                }
            }
        }
        // Separators go only between kept pieces, so "a\n\nb\n" comes out as "a\nb".
        if (s > 0) result += "\n";
        for (std::size_t i = 0; i < parts.size(); ++i) result += (i > 0 ? "\r\n" : "") + parts[i];
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The base takes up to 7 bytes but no more than the input has: a first byte of 13 asks for 5,
    // and with size 4 it gets 3, leaving the text empty.
    const std::size_t baseLength = std::min<std::size_t>(data[0] % 8, size - 1);
    const std::string_view base(reinterpret_cast<const char*>(data) + 1, baseLength);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1 + baseLength, size - 1 - baseLength);
    const auto bytes = zuvo::M3U8ManifestBuilder().transformManifestWith(base, text);
    ZUVO_FUZZ_CHECK(bytes.has_value());
    ZUVO_FUZZ_CHECK(std::string(bytes->begin(), bytes->end()) == reference(base, text));
    return 0;
}
