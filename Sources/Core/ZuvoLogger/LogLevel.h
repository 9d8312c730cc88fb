#pragma once

#include <string_view>

namespace zuvo {

/// Severities, in order. A destination takes a message when its limit's weight is not less
/// than the message's (a `trace` limit takes everything).
enum class LogLevel { none, fatal, assert, error, warning, info, debug, trace };

int weight(LogLevel level);
/// The letter of the "%s" token ("W"), empty for `none`.
std::string_view letter(LogLevel level);
/// The name of the "%L" token ("WARNING"), empty for `none`.
std::string_view name(LogLevel level);
/// The symbol of the "%e" token, empty for `none`.
std::string_view symbol(LogLevel level);

/// Whether a destination limited to `limit` takes a message at `level`.
bool admits(LogLevel limit, LogLevel level);

}  // namespace zuvo
