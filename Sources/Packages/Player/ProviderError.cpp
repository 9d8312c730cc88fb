/*
 * Turns each provider failure into an English sentence, adding the hash or type name where the
 * case carries one.
 */
#include "Packages/Player/ProviderError.h"

namespace zuvo {

std::string ProviderError::localizedDescription() const {
    if (auto c = get<Native>()) return c->error ? c->error->localizedDescription() : "The request failed.";
    if (auto c = get<WrongUrl>()) return "No content URL can be made with the hash " + c->url + ".";
    if (auto c = get<Casting>()) return "The content description could not be decoded as " + c->type + ".";
    if (is<NoPlayable>()) return "The content description holds no playable stream.";
    if (is<NoMime>()) return "The content has no media type.";
    if (is<Unsupported>()) return "The content's stream has an unsupported format.";
    if (is<Data>()) return "The content service answered without a body.";
    // Only Unknown gets here now; a case added without its own branch above would also get this
    // text.
    return "An unknown provider error occurred.";
}

}  // namespace zuvo
