#include "Packages/M3U8Handler/Readers/M3U8StringBufferedReader.h"

#include "Packages/M3U8Handler/Parser/M3U8Text.h"

namespace zuvo {

M3U8StringBufferedReader::M3U8StringBufferedReader(std::string string)
    : owned_(std::move(string)), text_(owned_) {}

M3U8StringBufferedReader::M3U8StringBufferedReader(Borrowed, std::string_view string)
    : text_(string) {}

std::shared_ptr<M3U8StringBufferedReader> M3U8StringBufferedReader::borrowing(std::string_view string) {
    return std::shared_ptr<M3U8StringBufferedReader>(new M3U8StringBufferedReader(Borrowed{}, string));
}

std::optional<std::string_view> M3U8StringBufferedReader::readLine() {
    if (exhausted_) return std::nullopt;
    std::size_t terminator = 0;
    const std::size_t end = m3u8text::findLineTerminator(text_, position_, terminator);
    const std::string_view line = text_.substr(position_, end - position_);
    if (terminator == 0) {
        exhausted_ = true;
    } else {
        position_ = end + terminator;
    }
    return line;
}

}  // namespace zuvo
