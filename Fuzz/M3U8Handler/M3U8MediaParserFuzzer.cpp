// The media-playlist parser over any bytes, from memory and through the chunked file reader.
// The file reader's lines are checked against a plain split of the same bytes, with a chunk size
// taken from the input so that delimiters and characters fall across reads.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Core/ZuvoFoundation/Text/TextDecoding.h"
#include "FuzzCheck.h"
#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"
#include "Packages/M3U8Handler/Parser/M3U8Text.h"
#include "Packages/M3U8Handler/Readers/M3U8StreamReader.h"

namespace {

void checkPlaylist(const zuvo::M3U8MediaPlaylist& playlist, const std::shared_ptr<zuvo::M3U8MediaPlaylist>& owner) {
    if (playlist.segments.empty()) {
        ZUVO_FUZZ_CHECK(!playlist.errors.empty() && playlist.errors.back().is<zuvo::M3U8Error::EmptyMediaplaylist>());
    }
    for (const auto& segment : playlist.segments) {
        ZUVO_FUZZ_CHECK(segment->path && !segment->path->empty() && (*segment->path)[0] != '#');
        ZUVO_FUZZ_CHECK(segment->getMediaPlaylist() == owner);
        // A comma-less EXTINF number is a duration without a title; any other EXTINF has a title.
        ZUVO_FUZZ_CHECK(segment->title.has_value() || segment->duration.has_value());
    }
}

// LF ends a line, a CR right before it belongs to the line end, undecodable bytes become U+FFFD,
// and a final LF gives no empty line after it.
std::vector<std::string> expectedFileLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool terminated = end != std::string_view::npos;
        if (!terminated) end = bytes.size();
        std::size_t lineEnd = end;
        if (terminated && lineEnd > start && bytes[lineEnd - 1] == '\r') --lineEnd;
        std::string line;
        zuvo::appendDecodingUtf8(bytes.substr(start, lineEnd - start), line);
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void checkFileReader(std::string_view bytes, std::size_t chunkSize) {
    const int fd = memfd_create("m3u8-fuzz", 0);
    if (fd < 0) return;
    ZUVO_FUZZ_CHECK(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const auto reader = zuvo::M3U8StreamReader::fromPath(path, "\n", chunkSize);
    ZUVO_FUZZ_CHECK(reader != nullptr);
    std::vector<std::string> lines;
    while (const auto line = reader->nextLine()) lines.emplace_back(*line);
    ZUVO_FUZZ_CHECK(lines == expectedFileLines(bytes));

    auto playlist = std::make_shared<zuvo::M3U8MediaPlaylist>();
    zuvo::M3U8ManifestBuilder().parseMediaPlaylistFromFile(path, playlist);
    checkPlaylist(*playlist, playlist);
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto playlist = std::make_shared<zuvo::M3U8MediaPlaylist>();
    zuvo::M3U8ManifestBuilder().parseMediaPlaylistFromString(text, playlist);
    checkPlaylist(*playlist, playlist);
    checkFileReader(text, size > 0 ? 1 + data[0] % 23 : 1);
    return 0;
}
