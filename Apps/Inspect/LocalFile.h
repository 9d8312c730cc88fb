#pragma once

#include "Platform/Net/SessionConfiguration.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace zuvo::inspect {

/// The whole of a local file, as the network reads bodies: at most `maximumBytes` (the kit's
/// 64 MiB), so that a huge file or an endless one (/dev/zero) ends in an error, not in the whole
/// machine's memory. Otherwise absent, with the reason written to `err`.
std::optional<std::string> readLocalFile(const std::string& path, std::ostream& err,
                                         std::uint64_t maximumBytes = net::defaultMaximumBodyBytes);

}  // namespace zuvo::inspect
