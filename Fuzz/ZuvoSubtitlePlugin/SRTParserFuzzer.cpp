// The SRT parser over any text: nothing crashes, CRs make no difference wherever they are,
// the in-place scanner agrees with the regular-expression reading of the same pattern, and
// every cue is a plausible one.
#include "FuzzCheck.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto standard = zuvo::SRTSubtitlesParser::withStandardTimecode();
    // The same pattern spelled differently, so it is matched by RE2 over a CR-free copy.
    static const zuvo::SRTSubtitlesParser general(zuvo::TimecodeRegex::compile(
        "(?:[0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3} --> [0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3})"));
    ZUVO_FUZZ_CHECK(standard.timecodeRegex && standard.timecodeRegex->isStandard());
    ZUVO_FUZZ_CHECK(general.timecodeRegex && !general.timecodeRegex->isStandard());

    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto records = standard.parse(text);
    std::string withoutCR;
    for (char c : text) {
        if (c != '\r') withoutCR += c;
    }
    ZUVO_FUZZ_CHECK(standard.parse(withoutCR) == records);
    ZUVO_FUZZ_CHECK(general.parse(text) == records);

    constexpr double latest = 60 * 3600 + 60 * 60 + 60 + 0.999;
    for (const auto& record : records) {
        ZUVO_FUZZ_CHECK(record.text.view().find('\r') == std::string_view::npos);
        ZUVO_FUZZ_CHECK(record.timecode.start >= 0 && record.timecode.start <= latest);
        ZUVO_FUZZ_CHECK(record.timecode.end >= 0 && record.timecode.end <= latest);
    }
    return 0;
}
