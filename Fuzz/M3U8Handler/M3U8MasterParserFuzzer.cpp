// The master-playlist parser over any bytes: it never fails, and what it keeps is consistent.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto master = zuvo::M3U8ManifestBuilder().parseMasterPlaylistFromString(text);
    ZUVO_FUZZ_CHECK(master->isEmpty() == master->playlists.empty());
    if (master->playlists.empty()) {
        ZUVO_FUZZ_CHECK(!master->errors.empty() && master->errors.back().is<zuvo::M3U8Error::EmptyMasterplaylist>());
    }
    for (const auto& variant : master->playlists) {
        // Every variant was appended at a URI line of the text, and only there.
        ZUVO_FUZZ_CHECK(variant->path && !variant->path->empty() && text.find(*variant->path) != std::string_view::npos);
        ZUVO_FUZZ_CHECK((*variant->path)[0] != '#' && variant->segments.empty());
        ZUVO_FUZZ_CHECK(variant->bandwidth.has_value() || variant->programId == 0);
    }
    for (const auto& iframe : master->iframes) {
        if (iframe->urlPath()) ZUVO_FUZZ_CHECK(iframe->urlPath()->find('"') == std::string::npos);
    }
    return 0;
}
