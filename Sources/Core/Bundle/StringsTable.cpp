/*
 * Reads a strings table in one forward pass. `parseStringsTable` asks the scanner for a key, '=',
 * a value and ';' in turn, and stores the pair only when all four were found; otherwise the
 * scanner skips ahead and the loop goes on. The scanner's position is the only state, and its
 * steps move it past what they accept.
 */
#include "Core/Bundle/Bundle.h"

#include <cctype>

namespace zuvo {
namespace {

class StringsScanner {
public:
    explicit StringsScanner(const std::string& text) : text_(text) {}

    bool atEnd() {
        skipSpaceAndComments();
        return pos_ >= text_.size();
    }

    bool consume(char c) {
        skipSpaceAndComments();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::optional<std::string> quoted() {
        if (!consume('"')) return std::nullopt;
        std::string out;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return out;
            // A backslash that is the very last character has nothing to escape and is kept as
            // text.
            if (c != '\\' || pos_ >= text_.size()) {
                out += c;
                continue;
            }
            char e = text_[pos_++];
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'U':
                case 'u': appendCodePoint(out); break;
                // Covers \" and \\, and any unknown escape, which loses its backslash.
                default: out += e;
            }
        }
        return std::nullopt;
    }

    /// Skips to just past the next ';' after a malformed entry.
    void recover() {
        // The search starts at the current position, so the scanner moves on by at least one
        // character and the parsing loop ends.
        auto semicolon = text_.find(';', pos_);
        pos_ = semicolon == std::string::npos ? text_.size() : semicolon + 1;
    }

private:
    void skipSpaceAndComments() {
        while (pos_ < text_.size()) {
            if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                auto end = text_.find('\n', pos_);
                pos_ = end == std::string::npos ? text_.size() : end;
            } else if (text_.compare(pos_, 2, "/*") == 0) {
                auto end = text_.find("*/", pos_ + 2);
                pos_ = end == std::string::npos ? text_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    void appendCodePoint(std::string& out) {
        std::uint32_t cp = 0;
        int digits = 0;
        // Takes at most four hex digits and stops early at another character, so the value fits in
        // 16 bits and three UTF-8 bytes are enough. \U0416 gives 0x416, written as 0xD0 0x96.
        while (digits < 4 && pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
            cp = cp * 16 + static_cast<std::uint32_t>(std::stoi(std::string(1, text_[pos_++]), nullptr, 16));
            ++digits;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // A reference, not a copy: the text must outlive the scanner.
    const std::string& text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::map<std::string, std::string> parseStringsTable(const std::string& text) {
    std::map<std::string, std::string> table;
    StringsScanner scanner(text);
    while (!scanner.atEnd()) {
        auto key = scanner.quoted();
        std::optional<std::string> value;
        if (key && scanner.consume('=')) value = scanner.quoted();
        if (key && value && scanner.consume(';')) {
            // A key that appears twice keeps its last value.
            table[*key] = *value;
        } else {
            scanner.recover();
        }
    }
    return table;
}

}  // namespace zuvo
