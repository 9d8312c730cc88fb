/*
 * Text helpers: regex replacement through RE2, substrings by code point, candidate search and a
 * URL scheme test. `replace` turns the template into RE2's syntax and checks it before replacing
 * in a copy, so bad input comes back as a failure. `substring` maps code point positions to byte
 * offsets before it cuts, so it never splits a valid UTF-8 character.
 */
#include "Core/ZuvoFoundation/Extensions/StringExtensions.h"

#include "Core/Url/Url.h"

#include <re2/re2.h>

namespace zuvo {
namespace {

// Translates a "$n" replacement template into RE2's "\n" form; other text is taken literally.
std::string rewriteTemplate(const std::string& replacement) {
    std::string out;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        char c = replacement[i];
        // Takes one digit only: "$12" becomes group 1 followed by a literal 2. A "$" without a
        // digit stays as it is.
        if (c == '$' && i + 1 < replacement.size() && std::isdigit(static_cast<unsigned char>(replacement[i + 1]))) {
            out += '\\';
            out += replacement[++i];
        } else if (c == '\\') {
            // RE2 reads a backslash in a rewrite as an escape, so a literal one is doubled.
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

// UTF-8 continuation bytes have the bit form 10xxxxxx.
bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offsets of each code point's start, plus the end.
std::vector<std::size_t> codePointOffsets(const std::string& string) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < string.size(); ++i) {
        if (!isContinuationByte(static_cast<unsigned char>(string[i]))) offsets.push_back(i);
    }
    // The end offset lets the last character be measured like the others: "aé" gives 0, 1, 3.
    offsets.push_back(string.size());
    return offsets;
}

}  // namespace

Result<std::string, RegexError> replace(const std::string& string, const std::string& pattern,
                                        const std::string& replacement) {
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    RE2 regex(pattern, options);
    if (!regex.ok()) return Result<std::string, RegexError>::failure(RegexError(pattern, regex.error()));
    std::string rewrite = rewriteTemplate(replacement);
    std::string checkError;
    // Fails when the template names a group that the pattern lacks, such as "$2" with one group.
    if (!regex.CheckRewriteString(rewrite, &checkError)) {
        return Result<std::string, RegexError>::failure(RegexError(pattern, checkError));
    }
    std::string result = string;
    RE2::GlobalReplace(&result, regex, rewrite);
    return Result<std::string, RegexError>::success(std::move(result));
}

std::optional<std::string> substring(const std::string& string, CharacterRange range) {
    if (range.location < 0 || range.length <= 0) return std::nullopt;
    auto offsets = codePointOffsets(string);
    // The end offset is not a character. For "aéb" the offsets are 0, 1, 3, 4 and the count is 3;
    // location 1 with length 9 is cut to end 3 and yields "éb".
    const long count = static_cast<long>(offsets.size()) - 1;
    if (range.location >= count) return std::nullopt;
    const long start = range.location;
    // The end is compared before it is added, so no location and length overflow.
    const long end = range.length >= count - start ? count : start + range.length;
    return string.substr(offsets[start], offsets[end] - offsets[start]);
}

bool containsAnyOf(const std::string& string, const std::vector<std::string>& candidates) {
    for (const auto& candidate : candidates) {
        if (string.find(candidate) != std::string::npos) return true;
    }
    return false;
}

bool isURI(const std::string& string) {
    auto url = Url::fromString(string);
    return url && url->scheme();
}

}  // namespace zuvo
