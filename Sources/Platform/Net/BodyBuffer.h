#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zuvo::net {

/// An answer body as it arrives, kept in blocks of `blockBytes`, so that growing it never
/// copies what has arrived (a growing vector holds its old and new storage at once, up to
/// about twice the body for a moment). `take` joins the blocks, releasing each once copied.
class BodyBuffer {
public:
    static constexpr std::size_t blockBytes = 1 << 20;

    void append(const char* data, std::size_t bytes);
    std::size_t size() const { return size_; }
    void clear();
    /// The whole body; the buffer is empty afterwards.
    std::vector<std::uint8_t> take();

private:
    std::vector<std::vector<std::uint8_t>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace zuvo::net
