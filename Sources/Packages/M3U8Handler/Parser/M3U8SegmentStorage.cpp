#include "Packages/M3U8Handler/Parser/M3U8SegmentStorage.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace zuvo {
namespace {

constexpr std::size_t kLarge = M3U8SegmentStorage::kLargeChunk;

// A large chunk is mapped at a multiple of its size and marked for huge pages, so that the
// system fills it a huge page at a time instead of faulting in every small page.
char* mapLarge(std::size_t size) {
    void* mapped = mmap(nullptr, size + kLarge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<char*>(mapped);
    auto* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kLarge - 1) & ~(kLarge - 1));
    if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = kLarge - static_cast<std::size_t>(aligned - start);
    if (tail > 0) munmap(aligned + size, tail);
    madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

char* allocate(std::size_t size) {
    return size < kLarge ? static_cast<char*>(::operator new(size)) : mapLarge(size);
}

void release(char* bytes, std::size_t size) {
    if (size < kLarge) {
        ::operator delete(bytes);
    } else {
        munmap(bytes, size);
    }
}

}  // namespace

static_assert(sizeof(M3U8MediaSegment) % alignof(M3U8MediaSegment) == 0 &&
              alignof(M3U8MediaSegment) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

// A segment takes about 64 bytes of playlist or more, about half of them its path and title.
// The first chunks are sized so, in whole pages, up to 64 KiB (which the allocator still takes
// from its heap): a short playlist then needs one chunk of each kind, and a long one grows
// fourfold from there as before.
M3U8SegmentStorage::M3U8SegmentStorage(std::size_t textBytes) {
    const auto rounded = [](std::size_t bytes) {
        return std::clamp<std::size_t>((bytes + 4095) / 4096 * 4096, 4096, 64 * 1024);
    };
    segments_.nextSize = rounded(textBytes / 64 * sizeof(M3U8MediaSegment));
    texts_.nextSize = rounded(textBytes / 2);
}

M3U8SegmentStorage::~M3U8SegmentStorage() {
    for (const Chunk& chunk : chunks_) {
        auto* segments = reinterpret_cast<M3U8MediaSegment*>(chunk.bytes);
        std::destroy_n(segments, chunk.segments);
        release(chunk.bytes, chunk.size);
    }
}

// Chunks grow fourfold up to the large size; a large one is a whole number of large sizes.
void M3U8SegmentStorage::grow(Area& area, std::size_t atLeast) {
    std::size_t size = std::max(area.nextSize, atLeast);
    if (size >= kLarge) size = (size + kLarge - 1) / kLarge * kLarge;
    // Room first, so that a chunk once allocated is always recorded.
    if (chunks_.size() == chunks_.capacity()) chunks_.reserve(std::max<std::size_t>(8, 2 * chunks_.size()));
    chunks_.push_back({allocate(size), size, 0});
    area.chunk = chunks_.size() - 1;
    area.next = chunks_.back().bytes;
    area.spare = size;
    area.nextSize = std::min(area.nextSize * 4, kLarge);
}

}  // namespace zuvo
