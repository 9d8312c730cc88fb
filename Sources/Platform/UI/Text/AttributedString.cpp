/*
 * Stores text next to a list of byte-range runs, and cuts or shifts those runs as text is appended
 * or restyled.
 */
#include "Platform/UI/Text/AttributedString.h"

#include <algorithm>

namespace zuvo::ui {

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text)) {
    runs_.push_back({0, text_.size(), std::move(attributes)});
}

TextAttributes AttributedString::attributesAt(std::size_t offset) const {
    for (const auto& run : runs_)
        if (offset >= run.start && offset < run.start + run.length) return run.attributes;
    // An offset outside the runs, such as one at the end of the text, gets the first run's
    // attributes.
    return runs_.empty() ? TextAttributes{} : runs_.front().attributes;
}

void AttributedString::append(const AttributedString& other) {
    // Taken before the text grows, since the appended runs shift by the old length.
    std::size_t base = text_.size();
    text_ += other.text_;
    for (const auto& run : other.runs_) runs_.push_back({base + run.start, run.length, run.attributes});
}

void AttributedString::setAttributes(const TextAttributes& attributes, std::size_t start, std::size_t length) {
    start = std::min(start, text_.size());
    std::size_t end = std::min(text_.size(), start + length);
    std::vector<Run> out;
    for (const auto& run : runs_) {
        std::size_t rs = run.start, re = run.start + run.length;
        if (re <= start || rs >= end) {
            out.push_back(run);
            continue;
        }
        // What sticks out on either side keeps its old attributes: restyling [3, 7) of a run [0,
        // 10) leaves [0, 3) and [7, 10), with the new run sorted between them.
        if (rs < start) out.push_back({rs, start - rs, run.attributes});
        if (re > end) out.push_back({end, re - end, run.attributes});
    }
    out.push_back({start, end - start, attributes});
    std::sort(out.begin(), out.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
    runs_ = std::move(out);
}

}  // namespace zuvo::ui
