#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "Packages/M3U8Handler/Model/M3U8MediaSegment.h"

namespace zuvo {

/// The memory of one parse's segments and of their paths and titles. Both are laid out one
/// after another in a few chunks that grow with the playlist (from a few KiB to 2 MiB, the large
/// ones asking the system for huge pages), so a long playlist costs neither an allocation nor a
/// free per segment, and its memory goes back in a few large blocks when the storage dies.
/// The parser shares the storage among the segments through aliasing pointers: it lives until
/// the last of them is released.
class M3U8SegmentStorage {
public:
    M3U8SegmentStorage() = default;
    /// Storage whose first chunks fit a playlist of about `textBytes` bytes, so that a short
    /// playlist takes one chunk for its segments and one for its texts.
    explicit M3U8SegmentStorage(std::size_t textBytes);
    M3U8SegmentStorage(const M3U8SegmentStorage&) = delete;
    M3U8SegmentStorage& operator=(const M3U8SegmentStorage&) = delete;
    ~M3U8SegmentStorage();

    /// A new segment, valid while the storage lives.
    M3U8MediaSegment* make() {
        constexpr std::size_t size = sizeof(M3U8MediaSegment);
        if (segments_.spare < size) grow(segments_, size);
        auto* segment = new (segments_.next) M3U8MediaSegment();
        ++chunks_[segments_.chunk].segments;
        segments_.next += size;
        segments_.spare -= size;
        return segment;
    }
    /// `text` copied into the storage; valid while the storage lives. When the bytes up to
    /// `readableEnd` may be read (`text` lies in a larger text that ends there), the copy moves
    /// whole blocks of 16 bytes: the usual title and path then take no branch on their length.
    std::string_view keep(std::string_view text, const char* readableEnd = nullptr) {
        const std::size_t size = text.size();
        const std::size_t blocks = (size + 15) / 16 * 16;
        if (texts_.spare < blocks + kCopySlack) grow(texts_, blocks + kCopySlack);
        char* at = texts_.next;
        if (readableEnd != nullptr && static_cast<std::size_t>(readableEnd - text.data()) >= blocks + kCopySlack) {
            copyInBlocks(at, text.data(), size);
        } else if (size != 0) {
            std::memcpy(at, text.data(), size);
        }
        texts_.next += size;
        texts_.spare -= size;
        return {at, size};
    }

    /// The largest chunk; a longer text gets a chunk of its own size.
    static constexpr std::size_t kLargeChunk = std::size_t{2} << 20;

private:
    // The bytes a block copy may read and write past a text's end.
    static constexpr std::size_t kCopySlack = 32;

    // Two blocks at once, then one at a time: most titles and paths take the two alone.
    static void copyInBlocks(char* to, const char* from, std::size_t size) {
        std::memcpy(to, from, 32);
        for (std::size_t i = 32; i < size; i += 16) std::memcpy(to + i, from + i, 16);
    }

    struct Chunk {
        char* bytes = nullptr;
        std::size_t size = 0;
        std::size_t segments = 0;  // made at its start; none in a chunk of texts
    };
    // Where the next segment, or the next text, goes.
    struct Area {
        std::size_t chunk = 0;
        char* next = nullptr;
        std::size_t spare = 0;
        std::size_t nextSize = 4096;
    };

    void grow(Area& area, std::size_t atLeast);

    std::vector<Chunk> chunks_;
    Area segments_;
    Area texts_;
};

}  // namespace zuvo
