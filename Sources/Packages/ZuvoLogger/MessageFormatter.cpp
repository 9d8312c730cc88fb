/*
 * Builds a log line by copying the pattern and replacing one token after another in that copy.
 * Each replacement gets its text from a callback that runs only if the token is present, so unused
 * dates and paths cost nothing but a search. The order of replacements matters, because text put
 * in by one is searched by those that follow.
 */
#include "Packages/ZuvoLogger/MessageFormatter.h"

#include <cstring>
#include <ctime>
#include <functional>

namespace zuvo {
namespace {

struct LocalTime {
    std::tm tm;
    int milliseconds;
};

LocalTime localTime(std::chrono::system_clock::time_point date) {
    auto seconds = std::chrono::system_clock::to_time_t(date);
    auto sinceEpoch = date.time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    // The remainder keeps the sign of a time before the epoch: -250 becomes 750, which keeps the
    // field within 0 to 999.
    if (ms < 0) ms += 1000;
    LocalTime out{};
    localtime_r(&seconds, &out.tm);
    out.milliseconds = static_cast<int>(ms);
    return out;
}

std::string formatDate(std::chrono::system_clock::time_point date, const char* pattern, bool withMilliseconds) {
    LocalTime t = localTime(date);
    char buffer[64];
    std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &t.tm);
    // `strftime` returns 0 when the result does not fit and leaves the buffer unspecified, so the
    // string is built from `n` and not from a terminator.
    std::string out(buffer, n);
    if (withMilliseconds) {
        char ms[8];
        std::snprintf(ms, sizeof ms, ".%03d", t.milliseconds);
        out += ms;
    }
    return out;
}

// Replaces every occurrence of `token` in `line`, computing the value once, and never
// searching the inserted text for the same token again.
void replaceToken(std::string& line, std::string_view token, const std::function<std::string()>& value) {
    std::size_t at = line.find(token);
    if (at == std::string::npos) return;
    std::string text = value();
    while (at != std::string::npos) {
        line.replace(at, token.size(), text);
        at = line.find(token, at + text.size());
    }
}

bool isUrlSafe(unsigned char c) {
    // The lower bound must be tested first, since `strchr` would find a zero byte at the
    // terminator of the list.
    return c > 0x20 && c < 0x7F && !std::strchr("\"<>\\^`{|}", c);
}

}  // namespace

std::string lastPathComponent(const char* path) {
    std::string text = path ? path : "";
    for (unsigned char c : text) {
        // An ASCII character outside the safe set, such as a space, returns the whole text uncut:
        // "/a b/c.cpp" stays as it is. Bytes from 0x80 up are let through.
        if (!isUrlSafe(c) && c < 0x80) return text;
    }
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    auto slash = text.rfind('/');
    // "/a/b/" has lost its trailing slash by now and gives "b"; the size test keeps a lone "/"
    // from becoming empty.
    return slash == std::string::npos || text.size() == 1 ? text : text.substr(slash + 1);
}

std::string MessageFormatter::format(const std::string& pattern, const std::string& message) const {
    std::string line = pattern;
    replaceToken(line, "%Dd", [&] { return formatDate(date, "%M:%S", true); });
    replaceToken(line, "%Dn", [&] { return formatDate(date, "%H:%M:%S", true); });
    replaceToken(line, "%Da", [&] { return formatDate(date, "%Y-%m-%d %H:%M:%S", true); });
    replaceToken(line, "%Df", [&] { return formatDate(date, "%m-%d %H:%M:%S", false); });
    replaceToken(line, "%s", [&] { return std::string(letter(level)); });
    replaceToken(line, "%L", [&] { return std::string(name(level)); });
    replaceToken(line, "%e", [&] { return std::string(symbol(level)); });
    replaceToken(line, "%F", [&] { return lastPathComponent(path); });
    replaceToken(line, "%l", [&] { return std::to_string(this->line); });
    replaceToken(line, "%M", [&] { return std::string(fun ? fun : ""); });
    // The message goes in after the tokens above, so a "%L" inside it stays as written.
    replaceToken(line, "%m", [&] { return message; });
    replaceToken(line, "%p", [&] { return module ? *module : std::string(); });
    return line;
}

}  // namespace zuvo
