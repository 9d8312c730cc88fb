#pragma once

#include <optional>
#include <string>

namespace zuvo {

/// The interface language: `eng` = "en", `rus` = "ru". Any other text (even "RU") names none.
class PlayerLocale {
public:
    enum Case { eng, rus };

    constexpr PlayerLocale(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    static std::optional<PlayerLocale> fromRawValue(const std::string& raw) {
        if (raw == "en") return PlayerLocale(eng);
        if (raw == "ru") return PlayerLocale(rus);
        return std::nullopt;
    }
    std::string rawValue() const { return value_ == eng ? "en" : "ru"; }

private:
    Case value_;
};

}  // namespace zuvo
