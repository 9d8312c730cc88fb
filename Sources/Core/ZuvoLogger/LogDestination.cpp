#include "Core/ZuvoLogger/LogDestination.h"

#include <cstdio>

namespace zuvo {
namespace {

/// Written as it is inside the quotes: no quote, backslash or control character.
bool isPlain(unsigned char c) { return c >= 0x20 && c != 0x7F && c != '"' && c != '\\'; }

void appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default: {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u{%x}", c);
            out += escape;
        }
    }
}

/// At least as many bytes as `appendQuoted` writes for `text`.
std::size_t quotedSize(const std::string& text) {
    std::size_t size = 2;
    for (unsigned char c : text) size += isPlain(c) ? 1 : 6;
    return size;
}

// Runs of plain characters are copied whole: an argument may be a list of many megabytes.
void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isPlain(c)) continue;
        out.append(text, run, i - run);
        appendEscaped(out, c);
        run = i + 1;
    }
    out.append(text, run);
    out += '"';
}

}  // namespace

// The text is made in one piece of the size it needs, with room for what the line puts around
// it: a message may carry a list of many megabytes.
std::string LogDestination::localize(const std::string& message, const std::vector<std::string>& params) const {
    std::size_t size = message.size() + 3 + kLineRoom;
    for (const auto& param : params) size += quotedSize(param) + 2;
    std::string out;
    out.reserve(size);
    out += message;
    out += " [";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) out += ", ";
        appendQuoted(out, params[i]);
    }
    out += ']';
    return out;
}

void ConsoleLogDestination::process(const std::string& line, LogLevel) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void XcodeLogDestination::process(const std::string& line, LogLevel) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Standard output may be buffered, so the flush makes each line appear at once.
    std::fflush(stdout);
}

}  // namespace zuvo
