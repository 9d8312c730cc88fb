#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zuvo {

/// Extra values of a notification, by key. Integer flags travel as `std::uint64_t`.
using UserInfo = std::map<std::string, std::any, std::less<>>;

/// One posted notification: its name, the object that posted it (may be null; observers can
/// filter by it) and its user info.
struct Notification {
    std::string name;
    std::shared_ptr<const void> object;
    UserInfo userInfo;

    /// The value under `key` as an unsigned integer: any unsigned integer type, or a signed one
    /// that is not negative. Absent when the key is missing or holds anything else.
    std::optional<std::uint64_t> unsignedValue(std::string_view key) const;
};

}  // namespace zuvo
