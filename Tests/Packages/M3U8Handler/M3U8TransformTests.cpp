/*
 * Checks the rewriting of manifest text that puts a base in front of segment addresses. Each case
 * passes a base and a text through the builder and compares the complete output, including which
 * line endings and blank lines remain.
 */
#include <gtest/gtest.h>

#include <string>

#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"

namespace zuvo {
namespace {

// The marker keeps a missing result apart from an empty manifest.
std::string transform(std::string_view base, std::string_view text) {
    const auto bytes = M3U8ManifestBuilder().transformManifestWith(base, text);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(TransformManifest, PrefixesTheLineAfterEachInfWhereLinesEndInCrLf) {
    // With base "B", "a.ts" becomes "Ba.ts" if CR LF ends the INF line; after a lone LF it stays
    // unchanged. Trailing line ends are dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"#EXTINF:4,\r\na.ts\r\n", "#EXTINF:4,\r\nBa.ts"},
        {"#EXTINF:4,\na.ts\n", "#EXTINF:4,\na.ts"},
        {"#EXTM3U\r\n\r\n#EXTINF:4,\r\n\r\na.ts\r\n#EXTINF:5,\r\nb.ts\r\n#EXT-X-ENDLIST\r\n",
         "#EXTM3U\r\n#EXTINF:4,\r\nBa.ts\r\n#EXTINF:5,\r\nBb.ts\r\n#EXT-X-ENDLIST"},
        {"#EXTINF:4,\r\n#EXTINF:5,\r\na.ts", "#EXTINF:4,\r\nB#EXTINF:5,\r\na.ts"},  // the walk skips the rewritten part
        {"a.ts\r\n#EXTINF:4,\r\n", "a.ts\r\n#EXTINF:4,"},                         // nothing after the last INF
        {"#EXTINF:4,\r\na\nb\r\nc\n\n\nd", "#EXTINF:4,\r\nBa\nb\r\nc\nd"},           // lone LFs split first
        {"#EXTINF:1\r\na\r\n\r\n\n#EXTINF:2\r\nb", "#EXTINF:1\r\nBa\n#EXTINF:2\r\nBb"},
        {"", ""},
        {"\r\n\n", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(transform("B", text), expected);
    }
}

}  // namespace
}  // namespace zuvo
