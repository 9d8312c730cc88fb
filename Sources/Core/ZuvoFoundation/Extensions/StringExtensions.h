#pragma once

#include "Core/ZuvoFoundation/Error.h"
#include "Core/ZuvoFoundation/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace zuvo {

/// The failure of `replace`: the pattern does not compile.
class RegexError final : public Error {
public:
    RegexError(std::string pattern, std::string reason) : pattern_(std::move(pattern)), reason_(std::move(reason)) {}
    std::string typeName() const override { return "RegexError"; }
    std::string caseName() const override { return "invalidPattern"; }
    std::string localizedDescription() const override { return "Invalid pattern " + pattern_ + ": " + reason_; }

private:
    std::string pattern_;
    std::string reason_;
};

/// Replaces every match of the case-insensitive `pattern` by
/// `replacement`, in which `$n` stands for the n-th capture group.
Result<std::string, RegexError> replace(const std::string& string, const std::string& pattern,
                                        const std::string& replacement);

/// A range of characters given as location and length.
struct CharacterRange {
    long location;
    long length;
};

/// The characters of `range`: absent for a negative location or a non-positive length;
/// otherwise the characters where the range meets the string, absent when they do not meet
/// (any location and length, up to the largest `long`, are safe). Characters are Unicode code
/// points of the UTF-8 text.
std::optional<std::string> substring(const std::string& string, CharacterRange range);

/// True when any of the candidates occurs in `string` (an empty candidate always does).
bool containsAnyOf(const std::string& string, const std::vector<std::string>& candidates);

/// True when the string parses as a URL that has a scheme.
bool isURI(const std::string& string);

}  // namespace zuvo
