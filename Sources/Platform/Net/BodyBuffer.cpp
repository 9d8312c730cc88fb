/*
 * Collects a body in blocks, each filled to `blockBytes` before the next begins, then joins them
 * in order; `size_` tracks the total so the join allocates once.
 */
#include "Platform/Net/BodyBuffer.h"

#include <algorithm>

namespace zuvo::net {

void BodyBuffer::append(const char* data, std::size_t bytes) {
    size_ += bytes;
    while (bytes > 0) {
        // The first block grows as needed (most bodies are small); later ones are made whole.
        if (blocks_.empty()) blocks_.emplace_back();
        if (blocks_.back().size() == blockBytes) blocks_.emplace_back().reserve(blockBytes);
        auto& block = blocks_.back();
        // With 10 bytes of room left and 25 to add, this pass takes 10 and the next 15.
        std::size_t taken = std::min(bytes, blockBytes - block.size());
        block.insert(block.end(), data, data + taken);
        data += taken;
        bytes -= taken;
    }
}

void BodyBuffer::clear() {
    blocks_.clear();
    size_ = 0;
}

std::vector<std::uint8_t> BodyBuffer::take() {
    if (blocks_.size() == 1) {
        // A lone block is moved out, not copied.
        auto only = std::move(blocks_.front());
        clear();
        return only;
    }
    std::vector<std::uint8_t> body;
    body.reserve(size_);
    for (auto& block : blocks_) {
        body.insert(body.end(), block.begin(), block.end());
        // Swapping with an empty vector frees the storage now; `block.clear()` would keep its
        // capacity.
        std::vector<std::uint8_t>().swap(block);
    }
    clear();
    return body;
}

}  // namespace zuvo::net
