#pragma once

#include <optional>
#include <string>

namespace zuvo {

/// The method of a statistics request: `get` = "GET", `post` = "POST" (exact, case-sensitive).
class HTTPMethod {
public:
    enum Case { get, post };

    constexpr HTTPMethod(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    static std::optional<HTTPMethod> fromRawValue(const std::string& raw) {
        if (raw == "GET") return HTTPMethod(get);
        if (raw == "POST") return HTTPMethod(post);
        return std::nullopt;
    }
    std::string rawValue() const { return value_ == get ? "GET" : "POST"; }

private:
    Case value_;
};

}  // namespace zuvo
