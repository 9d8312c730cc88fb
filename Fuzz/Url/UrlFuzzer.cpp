// URL parsing, resolution and editing over any text: nothing crashes, a parsed URL reads back
// as the text it was parsed from, and every edit yields a URL that parses again.
#include "FuzzCheck.h"
#include "Core/Url/Url.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the reference, the rest (when present) its base.
    auto newline = input.find('\n');
    std::string_view reference = input.substr(0, newline);
    std::string_view baseText = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    auto url = zuvo::Url::fromString(reference);
    if (url) {
        ZUVO_FUZZ_CHECK(url->absoluteString() == reference);
        (void)url->path();
        (void)url->pathExtension();
        (void)url->queryItems();
        auto appended = url->appendingPathComponent("a?b c");
        ZUVO_FUZZ_CHECK(zuvo::Url::fromString(appended.absoluteString()).has_value());
        auto trimmed = url->deletingLastPathComponent();
        ZUVO_FUZZ_CHECK(zuvo::Url::fromString(trimmed.absoluteString()).has_value());
        auto queried = url->appendingQueryItems({{"i", "1&2=3"}});
        ZUVO_FUZZ_CHECK(zuvo::Url::fromString(queried.absoluteString()).has_value());
        if (auto https = url->withScheme("https")) ZUVO_FUZZ_CHECK(https->scheme() == std::string("https"));
    }
    if (auto base = zuvo::Url::fromString(baseText)) {
        if (auto resolved = zuvo::Url::fromString(reference, *base)) {
            ZUVO_FUZZ_CHECK(zuvo::Url::fromString(resolved->absoluteString()).has_value());
        }
    }
    return 0;
}
