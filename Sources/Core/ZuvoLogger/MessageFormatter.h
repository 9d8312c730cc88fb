#pragma once

#include "Core/ZuvoLogger/LogLevel.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zuvo {

class LogDestination;

/// Everything known about one log call at the moment it was made.
struct MessageFormatter {
    LogLevel level = LogLevel::none;
    std::shared_ptr<const std::string> module;
    const char* path = "";
    std::uint32_t line = 0;
    const char* fun = "";
    std::chrono::system_clock::time_point date;

    /// The destination's format with every token replaced. Tokens are handled in the order
    /// "%Dd" "%Dn" "%Da" "%Df" "%s" "%L" "%e" "%F" "%l" "%M" "%m" "%p"; each is searched over
    /// the whole line built so far (so a token inside an earlier token's text is replaced too),
    /// but text inserted for a token is not searched again for that token. Each value is
    /// computed once per line, and only when its token occurs.
    std::string format(const std::string& pattern, const std::string& message) const;
    /// The same line, made in the message's own buffer where the pattern allows it (one "%m"):
    /// a message of many megabytes is not copied.
    std::string format(const std::string& pattern, std::string&& message) const;
};

/// The last path component of a source path; the whole path when it is not URL-safe text.
std::string lastPathComponent(const char* path);

}  // namespace zuvo
