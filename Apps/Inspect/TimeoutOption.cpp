/*
 * Strips the time-out option from an argument list, leaving the other arguments in order.
 */
#include "TimeoutOption.h"

#include <cstdlib>

namespace zuvo::inspect {

bool takeTimeoutOption(std::vector<std::string>& arguments, double& seconds) {
    std::vector<std::string> rest;
    bool valid = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--timeout") {
            rest.push_back(arguments[i]);
            continue;
        }
        if (i + 1 == arguments.size()) return false;
        char* end = nullptr;
        seconds = std::strtod(arguments[++i].c_str(), &end);
        // The number must use up the whole text: "5" passes, "5s" stops at the "s" and fails.
        valid = valid && *end == '\0' && seconds > 0;
    }
    arguments = std::move(rest);
    return valid;
}

}  // namespace zuvo::inspect
