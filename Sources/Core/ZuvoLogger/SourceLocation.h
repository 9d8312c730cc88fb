#pragma once

#include <cstdint>

namespace zuvo {

/// Where a log call was made. `current()` used as a default argument takes the caller's file,
/// line and function (the compiler builtins behave the same on g++ and clang, unlike
/// std::source_location, which clang 14 lacks with libstdc++ 12).
struct SourceLocation {
    const char* file = "";
    std::uint32_t line = 0;
    const char* function = "";

    static constexpr SourceLocation current(const char* file = __builtin_FILE(), std::uint32_t line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) {
        return SourceLocation{file, line, function};
    }
};

}  // namespace zuvo
