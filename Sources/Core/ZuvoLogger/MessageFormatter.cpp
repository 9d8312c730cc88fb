#include "Core/ZuvoLogger/MessageFormatter.h"

#include <cstring>
#include <ctime>
#include <functional>
#include <utility>

namespace zuvo {
namespace {

struct LocalTime {
    std::tm tm;
    int milliseconds;
};

LocalTime localTime(std::chrono::system_clock::time_point date) {
    // Lines come in bursts within one second: convert each second to local time only once
    // (localtime_r consults the time-zone state on every call).
    thread_local std::time_t cachedSecond = -1;
    // One cache per thread, so no lock is needed around it.
    thread_local std::tm cachedTm{};
    auto seconds = std::chrono::system_clock::to_time_t(date);
    auto sinceEpoch = date.time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    // The remainder keeps the sign of the count, so a time before the epoch gives a negative one:
    // -250 becomes 750, which keeps the value in 0 to 999 for the three-digit field.
    if (ms < 0) ms += 1000;
    if (seconds != cachedSecond) {
        localtime_r(&seconds, &cachedTm);
        cachedSecond = seconds;
    }
    return LocalTime{cachedTm, static_cast<int>(ms)};
}

// Fills the buffer from the last digit back, which pads with zeros: 7 at width 3 gives "007".
// Higher digits that do not fit are dropped, so 12345 at width 4 gives "2345". The value must not
// be negative and the width must be at most 8, the size of the buffer.
void appendDigits(std::string& out, int value, int width) {
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<std::size_t>(width));
}

// The date patterns of the tokens, written out by hand (strftime is the formatter's hot spot).
enum class DatePattern { minuteSecond, timeOfDay, full, monthDayTime };

std::string formatDate(std::chrono::system_clock::time_point date, DatePattern pattern) {
    LocalTime t = localTime(date);
    std::string out;
    // The longest pattern, full, takes 23 characters: 10 for the day, a space, 8 for the time and
    // 4 for the point and milliseconds.
    out.reserve(24);
    if (pattern == DatePattern::full) {
        // tm_year counts from 1900 and tm_mon from 0, hence the additions here and below.
        appendDigits(out, t.tm.tm_year + 1900, 4);
        out += '-';
    }
    if (pattern == DatePattern::full || pattern == DatePattern::monthDayTime) {
        appendDigits(out, t.tm.tm_mon + 1, 2);
        out += '-';
        appendDigits(out, t.tm.tm_mday, 2);
        out += ' ';
    }
    if (pattern != DatePattern::minuteSecond) {
        appendDigits(out, t.tm.tm_hour, 2);
        out += ':';
    }
    appendDigits(out, t.tm.tm_min, 2);
    out += ':';
    appendDigits(out, t.tm.tm_sec, 2);
    // monthDayTime is the one pattern that stops at whole seconds.
    if (pattern != DatePattern::monthDayTime) {
        out += '.';
        appendDigits(out, t.milliseconds, 3);
    }
    return out;
}

// Replaces every occurrence of `token` in `line`, computing the value once, and never
// searching the inserted text for the same token again.
void replaceToken(std::string& line, std::string_view token, const std::function<std::string()>& value) {
    std::size_t at = line.find(token);
    // Leaving before value() runs spares the cost of a value whose token is absent.
    if (at == std::string::npos) return;
    std::string text = value();
    while (at != std::string::npos) {
        line.replace(at, token.size(), text);
        // The search resumes behind the inserted text, so a message that itself contains "%m"
        // cannot make this loop run forever.
        at = line.find(token, at + text.size());
    }
}

bool isUrlSafe(unsigned char c) {
    // The range test has to come first: strchr also matches the terminating zero of its list, so a
    // zero byte would count as found.
    return c > 0x20 && c < 0x7F && !std::strchr("\"<>\\^`{|}", c);
}

}  // namespace

std::string lastPathComponent(const char* path) {
    std::string text = path ? path : "";
    // One ASCII character that fails the test, such as the space in "my dir/a.cpp", returns the
    // whole path. Bytes from 0x80 up, as in UTF-8 names, are let through.
    for (unsigned char c : text) {
        if (!isUrlSafe(c) && c < 0x80) return text;
    }
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    // Trailing slashes are gone by now, so "/a/b/" gives "b"; the loop above leaves one character,
    // so "/" stays "/".
    auto slash = text.rfind('/');
    return slash == std::string::npos || text.size() == 1 ? text : text.substr(slash + 1);
}

namespace {

// The one-pass form of the token replacement. It gives the same line as the pass-per-token
// form whenever no inserted text holds a "%" and the pattern holds no "%%" (then no pass can
// meet a token that an earlier pass made), which is the common case on the hot path.
bool canFormatInOnePass(const std::string& pattern, const std::string& message, const MessageFormatter& record) {
    auto hasPercent = [](const char* text) { return text && std::strchr(text, '%'); };
    // An example of why "%%" is excluded: with pattern "%%m" and message "p", the "%m" pass leaves
    // "%p", which the later "%p" pass turns into the module, while a single scan would stop at
    // "%p".
    return pattern.find("%%") == std::string::npos && message.find('%') == std::string::npos &&
           !(record.module && record.module->find('%') != std::string::npos) && !hasPercent(record.path) &&
           !hasPercent(record.fun);
}

std::string formatInOnePass(const std::string& pattern, const std::string& message, const MessageFormatter& r) {
    std::string line;
    line.reserve(pattern.size() + message.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A "%" that ends the pattern has no token letter and is copied as it is.
        if (c != '%' || i + 1 >= pattern.size()) {
            line += c;
            continue;
        }
        char t = pattern[i + 1];
        // "%D" needs a third character. With an unknown one, as in "%Dx", control falls to the
        // switch, whose default keeps the text unchanged.
        if (t == 'D' && i + 2 < pattern.size()) {
            char d = pattern[i + 2];
            if (d == 'd' || d == 'n' || d == 'a' || d == 'f') {
                line += formatDate(r.date, d == 'd'   ? DatePattern::minuteSecond
                                           : d == 'n' ? DatePattern::timeOfDay
                                           : d == 'a' ? DatePattern::full
                                                      : DatePattern::monthDayTime);
                // Two here and one from the loop step over the three characters of a date token.
                i += 2;
                continue;
            }
        }
        switch (t) {
            case 's': line += letter(r.level); break;
            case 'L': line += name(r.level); break;
            case 'e': line += symbol(r.level); break;
            case 'F': line += lastPathComponent(r.path); break;
            case 'l': line += std::to_string(r.line); break;
            case 'M': line += r.fun ? r.fun : ""; break;
            case 'm': line += message; break;
            case 'p': if (r.module) line += *r.module; break;
            // Copies only the "%" and skips the extra step below, so the next character is read
            // again as ordinary text or as the start of a token.
            default: line += c; continue;
        }
        ++i;
    }
    return line;
}

}  // namespace

std::string MessageFormatter::format(const std::string& pattern, std::string&& message) const {
    const std::size_t token = pattern.find("%m");
    if (token == std::string::npos || pattern.find("%m", token + 2) != std::string::npos ||
        !canFormatInOnePass(pattern, message, *this)) {
        return format(pattern, std::as_const(message));
    }
    // With no "%%" in the pattern, its first "%m" is a token; the line is made around the message.
    message.insert(0, formatInOnePass(pattern.substr(0, token), {}, *this));
    message += formatInOnePass(pattern.substr(token + 2), {}, *this);
    return std::move(message);
}

std::string MessageFormatter::format(const std::string& pattern, const std::string& message) const {
    if (canFormatInOnePass(pattern, message, *this)) return formatInOnePass(pattern, message, *this);
    std::string line = pattern;
    // The order of the calls is part of the result. A "%p" inside the message is replaced by the
    // module because that pass comes after "%m", while a "%L" inside it stays, its pass being
    // over.
    replaceToken(line, "%Dd", [&] { return formatDate(date, DatePattern::minuteSecond); });
    replaceToken(line, "%Dn", [&] { return formatDate(date, DatePattern::timeOfDay); });
    replaceToken(line, "%Da", [&] { return formatDate(date, DatePattern::full); });
    replaceToken(line, "%Df", [&] { return formatDate(date, DatePattern::monthDayTime); });
    replaceToken(line, "%s", [&] { return std::string(letter(level)); });
    replaceToken(line, "%L", [&] { return std::string(name(level)); });
    replaceToken(line, "%e", [&] { return std::string(symbol(level)); });
    replaceToken(line, "%F", [&] { return lastPathComponent(path); });
    // The local string hides the member of the same name, so the line number needs this->.
    replaceToken(line, "%l", [&] { return std::to_string(this->line); });
    replaceToken(line, "%M", [&] { return std::string(fun ? fun : ""); });
    replaceToken(line, "%m", [&] { return message; });
    replaceToken(line, "%p", [&] { return module ? *module : std::string(); });
    return line;
}

}  // namespace zuvo
