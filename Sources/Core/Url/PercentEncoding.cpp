/*
 * Escapes and unescapes text byte by byte, and checks characters and escapes on behalf of the URL
 * parser. Encoding asks one rule function, steered by the character set, which bytes may stay as
 * they are. Decoding and the escape check read hex digits through the same helper, so they agree
 * on what a valid escape is. Nothing is kept between calls.
 */
#include "Core/Url/PercentEncoding.h"

#include <cctype>

namespace zuvo::url {
namespace {

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelimiter(unsigned char c) {
    switch (c) {
        case '!': case '$': case '&': case '\'': case '(': case ')':
        case '*': case '+': case ',': case ';': case '=':
            return true;
        default:
            return false;
    }
}

bool isAllowed(unsigned char c, CharacterSet set) {
    // Bytes beyond ASCII are escaped one by one, so "é" in UTF-8 becomes "%C3%A9", whatever the
    // locale's isalnum says of them.
    if (c >= 0x80) return false;
    switch (set) {
        case CharacterSet::path:
            return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/';
        case CharacterSet::pathSegment:
            return isUnreserved(c);
        case CharacterSet::queryItem:
            // "&" and "=" separate items and values, and form decoders read "+" as a space, so a
            // bare one would change the item's meaning.
            if (c == '&' || c == '=' || c == '+') return false;
            return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/' ||
                   c == '?';
    }
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentEncode(std::string_view text, CharacterSet allowed) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that the shift below yields an index from 0 to 15: 0xC3 gives 12 and 3,
        // written "C3".
        auto c = static_cast<unsigned char>(ch);
        if (isAllowed(c, allowed)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string percentEncodePathSegment(std::string_view text) {
    // Dots are unreserved, so percentEncode alone would leave both of these unchanged.
    if (text == "." || text == "..") return text == "." ? "%2E" : "%2E%2E";
    return percentEncode(text, CharacterSet::pathSegment);
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape cut short by the end of the text, as in "50%" or "%4", is copied literally.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                // Decoded bytes are not read again: "%2541" becomes "%41", not "A".
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

bool isUrlCharacter(char ch) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) return false;
    return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '/' || c == '?' || c == '#' ||
           c == '@' || c == '%';
}

bool hasValidEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 2 >= text.size()) return false;
        if (hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) return false;
        i += 2;
    }
    return true;
}

}  // namespace zuvo::url
