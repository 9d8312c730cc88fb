#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace zuvo {

/// An immutable UTF-8 text that may share its storage with others: the cues of one parse keep
/// their texts in one buffer, which lives as long as any of them, so a track of 200,000 cues
/// costs one allocation for its texts instead of one per cue. Compares by content.
class SubtitleText {
public:
    SubtitleText() = default;
    SubtitleText(std::string text)  // NOLINT: a text stands in for its string
        : storage_(std::make_shared<const std::string>(std::move(text))), length_(storage_->size()) {}
    SubtitleText(const char* text) : SubtitleText(std::string(text)) {}  // NOLINT
    /// `length` bytes at `offset` of a shared buffer.
    SubtitleText(std::shared_ptr<const std::string> storage, std::size_t offset, std::size_t length)
        : storage_(std::move(storage)), offset_(offset), length_(length) {}

    std::string_view view() const {
        return storage_ ? std::string_view(storage_->data() + offset_, length_) : std::string_view();
    }
    operator std::string_view() const { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }
    bool empty() const { return length_ == 0; }
    std::size_t size() const { return length_; }

    friend bool operator==(const SubtitleText& a, const SubtitleText& b) { return a.view() == b.view(); }
    friend bool operator==(const SubtitleText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const SubtitleText& a, const char* b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SubtitleText& text) { return out << text.view(); }

private:
    std::shared_ptr<const std::string> storage_;
    std::size_t offset_ = 0;
    std::size_t length_ = 0;
};

}  // namespace zuvo
