#pragma once

#include <string>
#include <string_view>

namespace zuvo {

/// The key conversion of the content-service decoder: a key with underscores between its words
/// becomes camel case ("stream_url" -> "streamUrl", "STREAM_URL" -> "streamUrl"): the first word
/// in lower case, every later word with a capital first letter and the rest in lower case.
/// A key without inner underscores stays as it is; leading and trailing underscores stay.
std::string convertFromSnakeCase(std::string_view key);

}  // namespace zuvo
