#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo {

/// A folder of resources: an `Info.json` of information values, localized string tables in
/// `<lang>.lproj/Localizable.strings`, and other files (images under `Images/`).
class Bundle {
public:
    /// The kit's own resource bundle (KitBundleLocation.cpp tells where it is looked for). Any thread.
    static std::shared_ptr<Bundle> kit();
    /// Makes the folder at `path` the kit's bundle from now on, for a host that keeps the kit's
    /// resources elsewhere; call it before the first player. Any thread.
    static void setKitPath(const std::string& path);
    /// Adds a folder to look in for the kit's resources, after `setKitPath` and the variable
    /// ZUVO_RESOURCES_DIR; the kit's headers add the one beside them in the installed prefix.
    /// Returns true, so that a header can record it in a static initialiser.
    static bool addKitCandidate(const std::string& path);
    /// The host application's bundle: `Resources/` beside the executable (or one set by the host).
    static std::shared_ptr<Bundle> main();
    static void setMain(std::shared_ptr<Bundle> bundle);

    /// Opens the folder at `path` as a bundle; absent when it is not a folder.
    static std::shared_ptr<Bundle> open(const std::string& path);

    const std::string& bundlePath() const { return path_; }

    /// `<bundle>/<subdirectory>/<name>.<type>` when that file or folder exists.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type,
                                               const std::string& subdirectory = "") const;

    /// The information values (`Info.json`); an empty object when there are none or they are malformed.
    const nlohmann::json& infoDictionary() const { return info_; }
    /// The value of an information key when it is a string.
    std::optional<std::string> infoString(const std::string& key) const;

    /// The languages the bundle has string tables for.
    std::vector<std::string> localizations() const;

    /// The text for `key` from the table of the language chosen by the user's preferences among
    /// the bundle's localizations (or the bundle's own table when it is a language folder);
    /// `value` when the key is missing and `value` is not empty, else the key itself.
    std::string localizedString(const std::string& key, const std::string& value = "") const;

    /// The user's preferred languages, most preferred first ("ru", "en"), from the locale settings.
    static std::vector<std::string> preferredLanguages();

    explicit Bundle(std::string path);

private:
    using Table = std::map<std::string, std::string>;
    const Table* tableForPreferredLanguage() const;

    std::string path_;
    nlohmann::json info_;
    std::optional<Table> ownTable_;
    std::map<std::string, Table> tables_;
};

/// Parses a `.strings` table: `"key" = "value";` entries, with C-style comments and the escapes
/// \" \\ \n \t \r and \Uxxxx. Malformed entries are skipped.
std::map<std::string, std::string> parseStringsTable(const std::string& text);

}  // namespace zuvo
