// The downloader's decoding over any bytes: UTF-8 stays as it is, anything else becomes
// well-formed UTF-8 through Windows-1252 unless it holds a byte that code page leaves
// unassigned, and a decoded text decodes to itself.
#include "Core/ZuvoFoundation/Text/TextDecoding.h"
#include "FuzzCheck.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Downloader/ZuvoSubtitlesDownloader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto text = zuvo::ZuvoSubtitlesDownloader::decode(body);
    if (zuvo::isValidUtf8(body)) {
        ZUVO_FUZZ_CHECK(text && *text == body);
        return 0;
    }
    bool unassigned = false;
    for (unsigned char c : body) unassigned |= c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
    ZUVO_FUZZ_CHECK(text.has_value() == !unassigned);
    if (text) {
        ZUVO_FUZZ_CHECK(zuvo::isValidUtf8(*text));
        ZUVO_FUZZ_CHECK(text->size() >= size && text->size() <= 3 * size);
        ZUVO_FUZZ_CHECK(zuvo::ZuvoSubtitlesDownloader::decode(*text) == text);
    }
    return 0;
}
