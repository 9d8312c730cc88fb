#pragma once

#include <optional>
#include <string>

namespace zuvo {

/// The format of a subtitle track; one case, `SRT` = "SRT" (exact match).
class SubtitleType {
public:
    enum Case { SRT };

    constexpr SubtitleType(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    static std::optional<SubtitleType> fromRawValue(const std::string& raw) {
        if (raw == "SRT") return SubtitleType(SRT);
        return std::nullopt;
    }
    std::string rawValue() const { return "SRT"; }

private:
    Case value_;
};

}  // namespace zuvo
