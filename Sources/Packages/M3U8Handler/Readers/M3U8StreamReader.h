#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo {

/// Splits a file into lines at a delimiter, reading it in chunks. Lines are decoded as UTF-8;
/// bytes that do not decode become U+FFFD and reading goes on. With the delimiter LF, a CR
/// right before the LF belongs to the line end. A last line without a delimiter is returned
/// too; an empty file yields no line.
class M3U8StreamReader {
public:
    /// None when the file cannot be opened, the delimiter is empty or `chunkSize` is 0.
    static std::shared_ptr<M3U8StreamReader> fromPath(const std::string& path,
                                                      std::string delimiter = "\n",
                                                      std::size_t chunkSize = 4096);
    ~M3U8StreamReader();

    M3U8StreamReader(const M3U8StreamReader&) = delete;
    M3U8StreamReader& operator=(const M3U8StreamReader&) = delete;

    /// The next line, or none at the end of the file and once closed. The text stays valid
    /// until the next call.
    std::optional<std::string_view> nextLine();

    /// Closes the file; later reads give none.
    void close();

    bool isOpen() const { return fileDescriptor_ >= 0; }
    bool atEof() const { return atEof_; }
    std::size_t chunkSize() const { return chunkSize_; }

private:
    M3U8StreamReader(int fileDescriptor, std::string delimiter, std::size_t chunkSize);

    std::size_t findDelimiter();
    bool readChunk();
    std::string_view decoded(std::string_view bytes);

    int fileDescriptor_;
    std::string delimData_;
    std::size_t chunkSize_;
    std::string buffer_;
    std::size_t head_ = 0;     // first byte not yet handed out
    std::size_t scanned_ = 0;  // bytes after head_ already searched for the delimiter
    bool atEof_ = false;
    std::string line_;         // the last line, when it had to be decoded with replacements
};

}  // namespace zuvo
