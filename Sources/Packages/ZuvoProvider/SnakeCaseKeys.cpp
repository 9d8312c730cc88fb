/*
 * Splits a key into words at its inner underscores and joins them again in camel case.
 */
#include "Packages/ZuvoProvider/SnakeCaseKeys.h"

#include <vector>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo {

std::string convertFromSnakeCase(std::string_view key) {
    auto first = key.find_first_not_of('_');
    // An empty key, or one made of underscores alone, has no words and is returned as it is.
    if (first == std::string_view::npos) return std::string(key);
    auto last = key.find_last_not_of('_');
    std::string_view inner = key.substr(first, last - first + 1);

    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < inner.size();) {
        auto end = inner.find('_', start);
        if (end == std::string_view::npos) end = inner.size();
        // Skips the empty word between doubled underscores.
        if (end > start) words.push_back(inner.substr(start, end - start));
        start = end + 1;
    }
    // A single word keeps its case; otherwise "streamUrl" would become "streamurl".
    if (words.size() == 1) return std::string(key);

    // For "_stream__url_", `first` is 1 and `last` is 11, which gives "_streamUrl_".
    std::string result(key.substr(0, first));
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = 0; j < words[i].size(); ++j) {
            result += (i > 0 && j == 0) ? asciiUppercased(words[i][j]) : asciiLowercased(words[i][j]);
        }
    }
    result += key.substr(last + 1);
    return result;
}

}  // namespace zuvo
