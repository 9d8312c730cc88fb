#pragma once

#include <string>
#include <string_view>
#include <vector>

// Byte-wise string helpers shared by the packages, header-only so that the URL layer below the
// foundation can use them too. Case mapping here is ASCII only, on purpose: the kit compares
// protocol words (schemes, header names, file extensions), and the C library's `tolower` follows
// the process locale and can rewrite bytes of UTF-8 text. Prefix and suffix tests are the
// standard `starts_with` and `ends_with`.
namespace zuvo {

constexpr char asciiLowercased(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUppercased(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = asciiLowercased(c);
    return result;
}

inline std::string asciiUppercased(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = asciiUppercased(c);
    return result;
}

/// True when the two texts are equal once ASCII letters are lowered.
inline bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLowercased(a[i]) != asciiLowercased(b[i])) return false;
    }
    return true;
}

/// The pieces of `text` between occurrences of `separator`, empty pieces dropped (so the empty
/// text, or one of separators only, gives none). The views point into `text`.
inline std::vector<std::string_view> splitDroppingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace zuvo
