#pragma once

#include <optional>
#include <string_view>

namespace zuvo {

/// A source of playlist lines for the parser, pulled one at a time.
class M3U8BufferedReader {
public:
    virtual ~M3U8BufferedReader() = default;

    /// The next line without its terminator, or none at the end of input. The text stays valid
    /// until the next `readLine()` or `close()` on the same reader.
    virtual std::optional<std::string_view> readLine() = 0;

    /// Releases what the source holds; called once the parser has read to the end.
    virtual void close() = 0;
};

}  // namespace zuvo
