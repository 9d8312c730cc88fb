/*
 * Finds a header by scanning the list in order, ignoring ASCII case, so the earliest of repeated
 * names wins.
 */
#include "Platform/Net/HeaderFields.h"

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo::net {

bool headerNameEquals(std::string_view a, std::string_view b) {
    return equalsIgnoringAsciiCase(a, b);
}

std::optional<std::string> headerValue(const HeaderList& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (headerNameEquals(key, name)) return value;
    }
    // Absent, unlike a header with an empty value.
    return std::nullopt;
}

}  // namespace zuvo::net
