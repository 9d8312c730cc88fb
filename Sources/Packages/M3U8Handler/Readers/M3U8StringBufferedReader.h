#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Packages/M3U8Handler/Parser/M3U8Text.h"
#include "Packages/M3U8Handler/Readers/M3U8BufferedReader.h"

namespace zuvo {

/// Lines of a text held in memory. The text is split at every line-terminator character (LF,
/// VT, FF, CR, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR, each a separator by itself), keeping
/// empty pieces: CR LF gives an empty line between the two, a final terminator gives a final
/// empty line, and the empty text gives one empty line. Lines are found as they are read, so
/// the reader holds the text once and nothing more.
class M3U8StringBufferedReader final : public M3U8BufferedReader {
public:
    /// A reader that owns its text.
    explicit M3U8StringBufferedReader(std::string string);
    /// A reader over a text that the caller keeps alive while it reads.
    static std::shared_ptr<M3U8StringBufferedReader> borrowing(std::string_view string);
    struct Borrowed {};
    /// Tags the constructor of a reader over a text that the caller keeps alive while it
    /// reads (for a reader on the stack).
    static constexpr Borrowed borrowed{};
    M3U8StringBufferedReader(Borrowed, std::string_view string);

    M3U8StringBufferedReader(const M3U8StringBufferedReader&) = delete;
    M3U8StringBufferedReader& operator=(const M3U8StringBufferedReader&) = delete;

    std::optional<std::string_view> readLine() override {
        if (exhausted_) return std::nullopt;
        std::size_t terminator = 0;
        const std::size_t end = scanner_.next(position_, terminator);
        const std::string_view line = text_.substr(position_, end - position_);
        exhausted_ = terminator == 0;
        position_ = end + terminator;
        return line;
    }
    void close() override {}

private:
    std::string owned_;
    std::string_view text_;
    m3u8text::LineTerminatorScanner scanner_{text_};
    std::size_t position_ = 0;
    bool exhausted_ = false;
};

}  // namespace zuvo
