/*
 * Maps each severity to its weight and display texts through one table, and compares weights to
 * decide what a destination takes.
 */
#include "Core/ZuvoLogger/LogLevel.h"

namespace zuvo {
namespace {

struct LevelInfo {
    int weight;
    std::string_view letter;
    std::string_view name;
    std::string_view symbol;
};

const LevelInfo& info(LogLevel level) {
    // Indexed by the enum's value, so the rows must stay in the order of LogLevel.
    static const LevelInfo table[] = {
        {0, "", "", ""},
        {100, "F", "FATAL", "\u26D4\uFE0F"},
        {150, "A", "ASSERT", "\u2049\uFE0F"},
        {200, "E", "ERROR", "\U0001F4F5"},
        {300, "W", "WARNING", "\u26A0\uFE0F"},
        {400, "I", "INFO", "\u2139\uFE0F"},
        {450, "D", "DEBUG", "\U0001F41B"},
        {500, "T", "TRACE", "\U0001F4AC"},
    };
    return table[static_cast<int>(level)];
}

}  // namespace

int weight(LogLevel level) { return info(level).weight; }
std::string_view letter(LogLevel level) { return info(level).letter; }
std::string_view name(LogLevel level) { return info(level).name; }
std::string_view symbol(LogLevel level) { return info(level).symbol; }

bool admits(LogLevel limit, LogLevel level) {
    // A larger weight is less severe: a warning limit (300) takes an error (200) but not info
    // (400).
    return limit == LogLevel::trace || weight(limit) >= weight(level);
}

}  // namespace zuvo
