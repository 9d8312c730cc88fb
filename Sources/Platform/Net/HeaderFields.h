#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuvo::net {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

/// The first value of the header `name` (compared without case).
std::optional<std::string> headerValue(const HeaderList& headers, std::string_view name);

bool headerNameEquals(std::string_view a, std::string_view b);

}  // namespace zuvo::net
