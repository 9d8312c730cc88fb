#pragma once

#include "Core/ZuvoLogger/ZuvoLogger.h"

#include <memory>
#include "Core/ZuvoLogger/SourceLocation.h"
#include <string>

namespace zuvo {

/// A component's logger. Each call takes a message key and its arguments (both built lazily,
/// on the logger's queue) and fills in the caller's file, line and function by itself:
///     Logger log{"ZuvoProvider"};
///     log.warning("ZuvoProvider.loading.failed", {error.localizedDescription()});
class Logger {
public:
    explicit Logger(std::string module) : module_(std::make_shared<const std::string>(std::move(module))) {}

    const std::string& module() const { return *module_; }

    void trace(LazyText message, LazyArgs params = {}, SourceLocation at = SourceLocation::current()) const {
        other(LogLevel::trace, std::move(message), std::move(params), at);
    }
    void debug(LazyText message, LazyArgs params = {}, SourceLocation at = SourceLocation::current()) const {
        other(LogLevel::debug, std::move(message), std::move(params), at);
    }
    void info(LazyText message, LazyArgs params = {}, SourceLocation at = SourceLocation::current()) const {
        other(LogLevel::info, std::move(message), std::move(params), at);
    }
    void warning(LazyText message, LazyArgs params = {}, SourceLocation at = SourceLocation::current()) const {
        other(LogLevel::warning, std::move(message), std::move(params), at);
    }
    void error(LazyText message, LazyArgs params = {}, SourceLocation at = SourceLocation::current()) const {
        other(LogLevel::error, std::move(message), std::move(params), at);
    }
    /// Logs at the assert level and goes on (unlike `fatal`); for states that should not occur.
    void assert_(LazyText message, LazyArgs params = {}, SourceLocation at = SourceLocation::current()) const {
        other(LogLevel::assert, std::move(message), std::move(params), at);
    }
    /// The same, only when `condition` is false.
    void assert_(bool condition, LazyText message, LazyArgs params = {},
                 SourceLocation at = SourceLocation::current()) const {
        if (!condition) other(LogLevel::assert, std::move(message), std::move(params), at);
    }
    /// Logs, writes out everything queued, then ends the program with the message.
    [[noreturn]] void fatal(LazyText message, LazyArgs params = {},
                            SourceLocation at = SourceLocation::current()) const;

    void other(LogLevel level, LazyText message, LazyArgs params = {},
               SourceLocation at = SourceLocation::current()) const {
        ZuvoLogger::global().other(level, module_, std::move(message), std::move(params), at);
    }

    static void addDestination(LogDestinationPtr destination) { ZuvoLogger::global().addDestination(std::move(destination)); }
    static void removeDestination(const LogDestinationPtr& destination) { ZuvoLogger::global().removeDestination(destination); }
    /// Makes sure the shared logger exists; returns at once.
    static void waitUntilAllOperationsAreFinished() { ZuvoLogger::global(); }

private:
    std::shared_ptr<const std::string> module_;
};

/// The global `log`: the logger with an empty module name.
inline const Logger& globalLog() {
    static const Logger logger{""};
    return logger;
}

}  // namespace zuvo
