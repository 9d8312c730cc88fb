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

M3U8SegmentStorage::~M3U8SegmentStorage() {
    for (const Chunk& chunk : chunks_) {
        auto* segments = reinterpret_cast<M3U8MediaSegment*>(chunk.bytes);
        std::destroy_n(segments, chunk.segments);
        release(chunk.bytes, chunk.size);
    }
}

M3U8MediaSegment* M3U8SegmentStorage::make() {
    constexpr std::size_t size = sizeof(M3U8MediaSegment);
    static_assert(size % alignof(M3U8MediaSegment) == 0 && alignof(M3U8MediaSegment) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    if (segments_.spare < size) grow(segments_, size);
    auto* segment = new (segments_.next) M3U8MediaSegment();
    ++chunks_[segments_.chunk].segments;
    segments_.next += size;
    segments_.spare -= size;
    return segment;
}

std::string_view M3U8SegmentStorage::keep(std::string_view text) {
    if (text.empty()) return {};
    if (texts_.spare < text.size()) grow(texts_, text.size());
    char* at = texts_.next;
    std::memcpy(at, text.data(), text.size());
    texts_.next += text.size();
    texts_.spare -= text.size();
    return {at, text.size()};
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
