#pragma once

#include <cstddef>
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
    M3U8SegmentStorage(const M3U8SegmentStorage&) = delete;
    M3U8SegmentStorage& operator=(const M3U8SegmentStorage&) = delete;
    ~M3U8SegmentStorage();

    /// A new segment, valid while the storage lives.
    M3U8MediaSegment* make();
    /// `text` copied into the storage; valid while the storage lives.
    std::string_view keep(std::string_view text);

    /// The largest chunk; a longer text gets a chunk of its own size.
    static constexpr std::size_t kLargeChunk = std::size_t{2} << 20;

private:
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
