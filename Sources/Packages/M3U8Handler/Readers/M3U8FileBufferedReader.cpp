/*
 * Serves a file's lines by forwarding to a chunked stream reader; a null stream, left by a failed
 * open, is checked before each use.
 */
#include "Packages/M3U8Handler/Readers/M3U8FileBufferedReader.h"

namespace zuvo {

M3U8FileBufferedReader::M3U8FileBufferedReader(std::string path)
    : fileName_(std::move(path)), streamReader_(M3U8StreamReader::fromPath(fileName_, "\n", 4096)) {}

std::optional<std::string_view> M3U8FileBufferedReader::readLine() {
    if (!streamReader_) return std::nullopt;
    return streamReader_->nextLine();
}

void M3U8FileBufferedReader::close() {
    if (streamReader_) streamReader_->close();
}

}  // namespace zuvo
