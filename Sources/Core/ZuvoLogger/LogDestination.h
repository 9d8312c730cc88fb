#pragma once

#include "Core/ZuvoLogger/LogLevel.h"

#include <memory>
#include <string>
#include <vector>

namespace zuvo {

/// An output of the logger. `format` is the line template (see `MessageFormatter` for its
/// tokens); `localize` turns a message key and its arguments into the "%m" text.
class LogDestination {
public:
    LogDestination(std::string format, LogLevel limitOutputLevel)
        : format_(std::move(format)), limitOutputLevel_(limitOutputLevel) {}
    virtual ~LogDestination() = default;

    const std::string& format() const { return format_; }
    LogLevel limitOutputLevel() const { return limitOutputLevel_; }

    /// The message, a space, and the arguments as a list literal: ["a", "b \"q\""] ([] when empty).
    virtual std::string localize(const std::string& message, const std::vector<std::string>& params) const;
    /// Bytes `localize` leaves free behind its text, so that the line is made around the text
    /// in place.
    static constexpr std::size_t kLineRoom = 256;

    /// Writes one finished line. Runs on the logger's queue only.
    virtual void process(const std::string& line, LogLevel level) = 0;

    /// Called when the logger's queue has no more lines for now; buffering outputs write out.
    virtual void flush() {}

private:
    std::string format_;
    LogLevel limitOutputLevel_;
};

using LogDestinationPtr = std::shared_ptr<LogDestination>;

/// Writes each line verbatim to the system log, which on this platform is standard error.
class ConsoleLogDestination final : public LogDestination {
public:
    using LogDestination::LogDestination;
    void process(const std::string& line, LogLevel level) override;
};

/// Writes each line to standard output, followed by a newline.
class XcodeLogDestination final : public LogDestination {
public:
    using LogDestination::LogDestination;
    void process(const std::string& line, LogLevel level) override;
};

}  // namespace zuvo
