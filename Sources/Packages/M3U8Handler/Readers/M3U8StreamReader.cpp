/*
 * Turns a file descriptor into lines through one growing buffer. `nextLine()` searches the buffer
 * for the delimiter and reads another chunk only when there is none, so a line may span many
 * chunks. `head_` marks where the next line starts and `scanned_`, counted from it, how far the
 * search got. Returned text points into the buffer or into `line_`, so the next call may overwrite
 * it.
 */
#include "Packages/M3U8Handler/Readers/M3U8StreamReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "Core/ZuvoFoundation/Text/TextDecoding.h"
#include "Packages/M3U8Handler/Parser/M3U8Text.h"

namespace zuvo {

std::shared_ptr<M3U8StreamReader> M3U8StreamReader::fromPath(const std::string& path,
                                                             std::string delimiter,
                                                             std::size_t chunkSize) {
    if (delimiter.empty() || chunkSize == 0) return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::shared_ptr<M3U8StreamReader>(new M3U8StreamReader(fd, std::move(delimiter), chunkSize));
}

M3U8StreamReader::M3U8StreamReader(int fileDescriptor, std::string delimiter, std::size_t chunkSize)
    : fileDescriptor_(fileDescriptor), delimData_(std::move(delimiter)), chunkSize_(chunkSize) {
    buffer_.reserve(chunkSize);
}

M3U8StreamReader::~M3U8StreamReader() { close(); }

void M3U8StreamReader::close() {
    if (fileDescriptor_ >= 0) ::close(fileDescriptor_);
    fileDescriptor_ = -1;
    buffer_ = {};
    line_ = {};
}

std::optional<std::string_view> M3U8StreamReader::nextLine() {
    if (fileDescriptor_ < 0 || atEof_) return std::nullopt;
    std::size_t found;
    while ((found = findDelimiter()) == std::string::npos) {
        if (readChunk()) continue;
        atEof_ = true;
        // Input that ended right after a delimiter, or was empty, gives no extra line.
        if (head_ == buffer_.size()) return std::nullopt;
        const std::string_view rest = std::string_view(buffer_).substr(head_);
        head_ = buffer_.size();
        return decoded(rest);
    }
    std::size_t end = found;
    // For "ab\r\n", `found` is 3 and `end` becomes 2, giving "ab". The `end > head_` test keeps an
    // empty line from looking at a byte before its start.
    if (delimData_ == "\n" && end > head_ && buffer_[end - 1] == '\r') --end;
    const std::string_view bytes = std::string_view(buffer_).substr(head_, end - head_);
    head_ = found + delimData_.size();
    // The count is relative to `head_`, which has just moved, so the next line is searched from
    // its first byte.
    scanned_ = 0;
    return decoded(bytes);
}

// Searches only the bytes not searched before (backing up so that a delimiter split across
// two reads is found), which keeps a line of any length linear to read.
std::size_t M3U8StreamReader::findDelimiter() {
    const std::size_t from = head_ + scanned_;
    const std::size_t available = buffer_.size() - head_;
    if (delimData_.size() == 1) {
        const void* hit = std::memchr(buffer_.data() + from, delimData_[0], buffer_.size() - from);
        scanned_ = available;
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data())
                   : std::string::npos;
    }
    const std::size_t found = buffer_.find(delimData_, from);
    // The last size - 1 bytes may begin a delimiter that the next chunk completes. With a two-byte
    // delimiter and 10 bytes available, 9 count as searched and the last is looked at again.
    scanned_ = available >= delimData_.size() - 1 ? available - (delimData_.size() - 1) : 0;
    return found;
}

bool M3U8StreamReader::readChunk() {
    // Dropping the consumed bytes only here spares a move of the buffer for each line; `scanned_`
    // stays right because it is relative to `head_`.
    if (head_ > 0) {
        buffer_.erase(0, head_);
        head_ = 0;
    }
    const std::size_t oldSize = buffer_.size();
    buffer_.resize(oldSize + chunkSize_);
    ssize_t count;
    do {
        count = ::read(fileDescriptor_, buffer_.data() + oldSize, chunkSize_);
    } while (count < 0 && errno == EINTR);
    buffer_.resize(oldSize + (count > 0 ? static_cast<std::size_t>(count) : 0));
    return count > 0;
}

std::string_view M3U8StreamReader::decoded(std::string_view bytes) {
    // Valid text is returned in place; only a line that needs replacements is copied.
    if (isValidUtf8(bytes)) return bytes;
    line_.clear();
    appendDecodingUtf8(bytes, line_);
    return line_;
}

}  // namespace zuvo
