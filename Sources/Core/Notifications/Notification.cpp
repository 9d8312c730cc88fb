/*
 * Reads integers out of type-erased user info by trying a fixed list of types, since std::any only
 * yields the exact type stored.
 */
#include "Core/Notifications/Notification.h"

#include <type_traits>

namespace zuvo {
namespace {

template <class... Ints>
std::optional<std::uint64_t> integerIn(const std::any& value) {
    std::optional<std::uint64_t> result;
    // The null pointer argument only carries the type I. A negative number leaves the result
    // empty, so an int of -1 reads as absent.
    auto tryType = [&]<class I>(I*) {
        if (result || value.type() != typeid(I)) return;
        I number = std::any_cast<I>(value);
        if constexpr (std::is_signed_v<I>) {
            if (number < 0) return;
        }
        result = static_cast<std::uint64_t>(number);
    };
    (tryType(static_cast<Ints*>(nullptr)), ...);
    return result;
}

}  // namespace

std::optional<std::uint64_t> Notification::unsignedValue(std::string_view key) const {
    auto found = userInfo.find(key);
    if (found == userInfo.end()) return std::nullopt;
    // bool and plain char are not listed, so values of those types are absent too.
    return integerIn<unsigned char, unsigned short, unsigned int, unsigned long, unsigned long long,
                     signed char, short, int, long, long long>(found->second);
}

}  // namespace zuvo
