/*
 * Logs a fatal message through the shared logger, drains it, then prints the text and aborts.
 */
#include "Core/ZuvoLogger/Logger.h"

#include <cstdio>
#include <cstdlib>

namespace zuvo {

void Logger::fatal(LazyText message, LazyArgs params, SourceLocation at) const {
    // Built here because the text is needed again after logging.
    std::string text = message.evaluate();
    other(LogLevel::fatal, text, std::move(params), at);
    ZuvoLogger::global().drain();
    std::fprintf(stderr, "Fatal error: %s\n", text.c_str());
    std::fflush(nullptr);
    std::abort();
}

}  // namespace zuvo
