#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace zuvo {

/// The compiled pattern that finds a cue's timing line. The usual pattern (`standardPattern`)
/// is matched by a hand-written scanner of the same meaning; any other by RE2.
class TimecodeRegex {
public:
    /// "HH:MM:SS,mmm --> HH:MM:SS,mmm" with exactly two digits in the first three fields.
    static constexpr std::string_view standardPattern =
        "[0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3} --> [0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3}";
    /// The length of every match of `standardPattern`.
    static constexpr std::size_t standardMatchLength = 29;

    /// Absent when the pattern does not compile.
    static std::optional<TimecodeRegex> compile(const std::string& pattern);

    struct Match {
        std::size_t position;
        std::size_t length;
    };
    /// The first match in `text`.
    std::optional<Match> firstMatch(std::string_view text) const;

    const std::string& pattern() const { return pattern_; }
    bool isStandard() const { return regex_ == nullptr; }

    /// Whether a match of `standardPattern` starts at `text` (which holds at least
    /// `standardMatchLength` bytes).
    static bool isStandardMatchAt(const char* text);

private:
    TimecodeRegex(std::string pattern, std::shared_ptr<const re2::RE2> regex)
        : pattern_(std::move(pattern)), regex_(std::move(regex)) {}

    std::string pattern_;
    std::shared_ptr<const re2::RE2> regex_;
};

}  // namespace zuvo
