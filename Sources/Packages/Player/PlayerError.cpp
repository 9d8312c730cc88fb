/*
 * Words a playback error by testing its cases in turn, passing on the text of a wrapped error.
 */
#include "Packages/Player/PlayerError.h"

namespace zuvo {

std::string PlayerError::localizedDescription() const {
    if (auto c = get<Provider>()) return c->error.localizedDescription();
    // The wrapped pointer may be null; a general sentence then stands in.
    if (auto c = get<Other>()) return c->error ? c->error->localizedDescription() : "Playback failed.";
    if (auto c = get<Unsupported>()) return "No engine plays " + c->urlPath + ".";
    if (auto c = get<Unrecognized>()) return "No engine plays content of type " + c->type.caseName() + ".";
    return "The loop duration is unusable.";
}

}  // namespace zuvo
