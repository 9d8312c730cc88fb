// The content-service answer decoder over any body: it either yields a content description
// whose stream URL parses and ends in "mp4" or "m3u8", or one of the provider's errors.
#include "FuzzCheck.h"
#include "Core/ZuvoLogger/ZuvoLogger.h"
#include "Packages/ZuvoProvider/ZuvoContentDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> body(data, data + size);
    auto result = zuvo::decodeZuvoContent(body);
    if (auto content = result.valueIf()) {
        ZUVO_FUZZ_CHECK(*content != nullptr);
        auto type = (*content)->content();
        ZUVO_FUZZ_CHECK(type.is<zuvo::ContentType::Hls>() || type.is<zuvo::ContentType::Mp4>());
        for (const auto& statistic : (*content)->statistics()) ZUVO_FUZZ_CHECK(statistic != nullptr);
        for (const auto& subtitle : (*content)->subtitles()) ZUVO_FUZZ_CHECK(subtitle != nullptr);
    } else {
        ZUVO_FUZZ_CHECK(!result.error().caseName().empty());
    }
    // The decoder logs its failures; let the logger free them before the run is judged for leaks.
    zuvo::ZuvoLogger::global().drain();
    return 0;
}
