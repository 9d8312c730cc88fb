#pragma once

#include <string>
#include <vector>

namespace zuvo::inspect {

/// The longest a subcommand waits for a download unless `--timeout` says otherwise.
inline constexpr double defaultTimeoutSeconds = 10;

/// Removes every "--timeout SECONDS" from `arguments` and sets `seconds` to the last one's value;
/// false when a value is missing or is not a positive number.
bool takeTimeoutOption(std::vector<std::string>& arguments, double& seconds);

}  // namespace zuvo::inspect
