#pragma once

#include "Core/Bundle/Bundle.h"

#include <memory>
#include <optional>
#include <string>

namespace zuvo {

/// Looks up user-visible texts by key in the kit's or the host's bundle, in a given language
/// or, without one, in the language the user prefers. Immutable; usable from any thread.
class ZuvoLocalization {
public:
    enum class BundleLevel { app, package };

    /// With a language code ("en", "ru") whose `<code>.lproj` folder the base bundle holds, that
    /// folder's table is used; otherwise the base bundle and the user's preferred language.
    ZuvoLocalization(BundleLevel from, const std::optional<std::string>& language);

    /// The text for `key`; the key itself when no table holds it.
    std::string operator[](const std::string& key) const { return bundle->localizedString(key, ""); }

    std::shared_ptr<const Bundle> bundle;
};

/// Fills a localized format text's "%@" (and "%1$@"-style) placeholders with `arguments`, in order.
std::string formatLocalized(const std::string& format, const std::vector<std::string>& arguments);

}  // namespace zuvo
