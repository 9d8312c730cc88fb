// The HLS loader over any master-playlist answer: it yields records or an error, never a crash;
// the records are playable URLs; the automatic record's rewritten master keeps every line of the
// answer in place, only turning relative references into absolute URLs.
#include "FuzzCheck.h"
#include "Core/ZuvoFoundation/Text/TextDecoding.h"
#include "Core/ZuvoLogger/ZuvoLogger.h"
#include "Packages/M3U8Handler/Parser/M3U8Text.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsContentLoader.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using RecordType = zuvo::HlsQualityRecord::RecordType;

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    for (std::size_t position = 0;;) {
        std::size_t terminator = 0;
        const std::size_t end = zuvo::m3u8text::findLineTerminator(text, position, terminator);
        result.push_back(text.substr(position, end - position));
        if (terminator == 0) return result;
        position = end + terminator;
    }
}

void checkRewrite(std::string_view answer, const std::vector<std::uint8_t>& data, const zuvo::Url& master) {
    const std::string_view rewritten(reinterpret_cast<const char*>(data.data()), data.size());
    if (!zuvo::isValidUtf8(answer)) {
        ZUVO_FUZZ_CHECK(rewritten == answer);
        return;
    }
    const auto before = lines(answer), after = lines(rewritten);
    ZUVO_FUZZ_CHECK(before.size() == after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        // Only URI lines and tags with a URI attribute change.
        ZUVO_FUZZ_CHECK(before[i][0] != '#' || before[i].find("URI=\"") != std::string_view::npos);
        if (before[i][0] != '#') {
            const auto url = zuvo::Url::fromString(std::string(after[i]));
            ZUVO_FUZZ_CHECK(url && url->scheme() == master.scheme());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zuvo::Url master = *zuvo::Url::fromString("http://cdn.test/vod/master.m3u8?token=1");
    const std::vector<std::uint8_t> body(data, data + size);
    const zuvo::net::HttpResponse response(200, master, {});
    const auto result = zuvo::HlsContentLoader::handleTaskCompletion(body, response, nullptr);
    if (const auto records = result.valueIf()) {
        ZUVO_FUZZ_CHECK(!records->empty());
        for (std::size_t i = 0; i < records->size(); ++i) {
            const auto& record = (*records)[i];
            // An automatic record comes first and only with two or more variants beside it.
            ZUVO_FUZZ_CHECK(record.type.is<RecordType::Auto>() == (i == 0 && records->size() >= 3));
            ZUVO_FUZZ_CHECK(record.type.url().scheme().has_value());
            if (i == 0 && record.type.is<RecordType::Auto>()) {
                ZUVO_FUZZ_CHECK(record.bandwidth == 0 && record.resolution.width == 0 && record.resolution.height == 0);
            }
        }
        if (records->front().type.is<RecordType::Auto>()) {
            const auto& automatic = *records->front().type.get<RecordType::Auto>();
            ZUVO_FUZZ_CHECK(automatic.url == master);
            checkRewrite(std::string_view(reinterpret_cast<const char*>(data), size), automatic.data, master);
        }
    } else {
        ZUVO_FUZZ_CHECK(!result.error().caseName().empty());
    }
    // The loader logs its variants; let the logger free them before the run is judged for leaks.
    zuvo::ZuvoLogger::global().drain();
    return 0;
}
