/*
 * Builds one line of text from a player error and the errors nested inside it.
 */
#include "ErrorReport.h"

#include <vector>

namespace zuvo::demo {
namespace {

std::vector<std::string> causes(const PlayerError& error) {
    std::vector<std::string> chain{error.description()};
    ErrorPtr inner;
    if (const auto* provider = error.get<PlayerError::Provider>()) {
        chain.push_back(provider->error.description());
        if (const auto* native = provider->error.get<ProviderError::Native>()) inner = native->error;
    } else if (const auto* other = error.get<PlayerError::Other>()) {
        inner = other->error;
    }
    // A provider error without a native cause gives a chain of two, and one with a cause gives
    // three.
    if (inner) chain.push_back(inner->description());
    return chain;
}

}  // namespace

std::string describeError(const PlayerError& error) {
    std::string text = error.localizedDescription();
    // The chain holds at least the error itself, so this bracket is always opened before the
    // closing one is added.
    std::string separator = " (";
    for (const auto& cause : causes(error)) {
        text += separator + cause;
        separator = " <- ";
    }
    return text + ")";
}

}  // namespace zuvo::demo
