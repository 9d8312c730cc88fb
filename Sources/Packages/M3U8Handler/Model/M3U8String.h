#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace zuvo {

/// A segment's text (its path or title). The parser's texts live in storage that the segments
/// of one parse share and that lives as long as any of them, which saves an allocation per
/// text; every other text owns its bytes. A copy or a move always owns what it holds, so a text
/// taken out of a segment never dangles; only a view taken from it follows the segment's life,
/// as a view of a std::string follows the string's.
class M3U8String {
public:
    M3U8String() noexcept = default;
    M3U8String(std::string_view text) { own(text); }
    M3U8String(const std::string& text) { own(text); }
    M3U8String(const char* text) { own(text); }

    struct Borrowed {};
    /// Tags the constructor that refers to `text` without copying it; the caller keeps the
    /// bytes alive for as long as this text and the object holding it live.
    static constexpr Borrowed borrowed{};
    M3U8String(Borrowed, std::string_view text) noexcept : data_(text.data()), size_(text.size()) {}

    M3U8String(const M3U8String& other) { own(other.view()); }
    M3U8String(M3U8String&& other) { take(other); }
    M3U8String& operator=(const M3U8String& other) {
        if (this != &other) {
            M3U8String copy(other);
            swap(copy);
        }
        return *this;
    }
    M3U8String& operator=(M3U8String&& other) {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~M3U8String() { release(); }

    std::string_view view() const noexcept { return {data_, size_}; }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }

    const char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    char operator[](std::size_t i) const noexcept { return data_[i]; }

    friend bool operator==(const M3U8String& a, const M3U8String& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const M3U8String& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const M3U8String& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const M3U8String& a, const char* b) noexcept { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const M3U8String& text) { return out << text.view(); }

private:
    void own(std::string_view text) {
        if (text.empty()) return;
        char* bytes = new char[text.size()];
        std::memcpy(bytes, text.data(), text.size());
        data_ = bytes;
        size_ = text.size();
        owned_ = true;
    }
    // Steals an owned text; a borrowed one is copied, since the new holder may outlive the
    // storage it points into.
    void take(M3U8String& other) {
        if (other.owned_) {
            data_ = other.data_;
            size_ = other.size_;
            owned_ = true;
            other.data_ = "";
            other.size_ = 0;
            other.owned_ = false;
        } else {
            own(other.view());
        }
    }
    void release() noexcept {
        if (owned_) delete[] data_;
        data_ = "";
        size_ = 0;
        owned_ = false;
    }
    void swap(M3U8String& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(owned_, other.owned_);
    }

    const char* data_ = "";
    std::size_t size_ = 0;
    bool owned_ = false;
};

}  // namespace zuvo
