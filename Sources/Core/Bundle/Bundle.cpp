/*
 * Loads a resource folder's information values and string tables into memory and answers lookups
 * from them. Both are read once, in the constructor, so later edits on disk go unseen, while
 * resource paths are checked on disk at each call. A text lookup first picks one table, by
 * matching the languages in the environment against the loaded ones, and then searches only that
 * table. The main bundle is shared by the process behind a mutex and is searched for on first use
 * unless the host has set one.
 */
#include "Core/Bundle/Bundle.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace zuvo {
namespace {

namespace fs = std::filesystem;

// Absent means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Starts from the executable's own location, so the working directory matters only when the link
// cannot be read. For /opt/app/player it picks /opt/app/Resources, or /opt/app when that folder
// does not exist.
std::shared_ptr<Bundle> findMainBundle() {
    std::error_code error;
    auto exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::make_shared<Bundle>(fs::current_path().string());
    auto resources = exe.parent_path() / "Resources";
    return std::make_shared<Bundle>(isDirectory(resources) ? resources.string() : exe.parent_path().string());
}

std::mutex mainMutex;
std::shared_ptr<Bundle> mainBundle;

// "ru_RU.UTF-8" -> "ru"; "C" and "POSIX" name no language.
std::optional<std::string> languageOf(const std::string& locale) {
    // Without a separator the whole string is kept. "sr@latin" gives "sr", and "C.UTF-8" gives
    // "C", which is rejected below.
    std::string code = locale.substr(0, locale.find_first_of("_.@"));
    if (code.empty() || code == "C" || code == "POSIX") return std::nullopt;
    return code;
}

}  // namespace

Bundle::Bundle(std::string path) : path_(std::move(path)), info_(nlohmann::json::object()) {
    fs::path root(path_);
    if (auto text = readFile(root / "Info.json")) {
        // With exceptions off, malformed JSON gives a discarded value that is not an object, so
        // info_ stays the empty object.
        auto parsed = nlohmann::json::parse(*text, nullptr, false);
        if (parsed.is_object()) info_ = std::move(parsed);
    }
    if (auto own = readFile(root / "Localizable.strings")) ownTable_ = parseStringsTable(*own);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root, error)) {
        if (entry.path().extension() != ".lproj") continue;
        if (auto text = readFile(entry.path() / "Localizable.strings")) {
            // The key is the folder name without its extension: "ru.lproj" is stored as "ru".
            tables_[entry.path().stem().string()] = parseStringsTable(*text);
        }
    }
}

// The search runs under the lock, so concurrent first calls get the same bundle. Callers share
// ownership, so theirs outlives a later setMain().
std::shared_ptr<Bundle> Bundle::main() {
    std::lock_guard lock(mainMutex);
    if (!mainBundle) mainBundle = findMainBundle();
    return mainBundle;
}

// Passing null makes the next main() search again.
void Bundle::setMain(std::shared_ptr<Bundle> bundle) {
    std::lock_guard lock(mainMutex);
    mainBundle = std::move(bundle);
}

std::shared_ptr<Bundle> Bundle::open(const std::string& path) {
    if (!isDirectory(path)) return nullptr;
    return std::make_shared<Bundle>(path);
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                   const std::string& subdirectory) const {
    fs::path path = fs::path(path_);
    if (!subdirectory.empty()) path /= subdirectory;
    path /= type.empty() ? name : name + "." + type;
    std::error_code error;
    if (!fs::exists(path, error)) return std::nullopt;
    return path.string();
}

std::optional<std::string> Bundle::infoString(const std::string& key) const {
    auto found = info_.find(key);
    if (found == info_.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::vector<std::string> Bundle::localizations() const {
    std::vector<std::string> languages;
    for (const auto& [language, table] : tables_) languages.push_back(language);
    return languages;
}

// LANGUAGE comes first, then one locale variable; a repeated code keeps its earliest place.
// LANGUAGE=ru:en with LANG=de_DE.UTF-8 gives ru, en, de.
std::vector<std::string> Bundle::preferredLanguages() {
    std::vector<std::string> languages;
    auto add = [&](const std::string& code) {
        if (std::find(languages.begin(), languages.end(), code) == languages.end()) languages.push_back(code);
    };
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::stringstream entries(list);
        std::string entry;
        while (std::getline(entries, entry, ':')) {
            if (auto code = languageOf(entry)) add(*code);
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        if (auto code = languageOf(value)) add(*code);
        // The first variable that is set decides even if it names no language, so LC_ALL=C hides
        // LANG.
        break;
    }
    return languages;
}

// The pointer refers to a member, so it is valid only while the bundle lives.
const Bundle::Table* Bundle::tableForPreferredLanguage() const {
    if (ownTable_) return &*ownTable_;
    if (tables_.empty()) return nullptr;
    for (const auto& language : preferredLanguages()) {
        if (auto found = tables_.find(language); found != tables_.end()) return &found->second;
    }
    std::string development = infoString("CFBundleDevelopmentRegion").value_or("en");
    if (auto found = tables_.find(development); found != tables_.end()) return &found->second;
    // The last resort is the first language in map order; the check for empty tables above makes
    // begin() valid.
    return &tables_.begin()->second;
}

// A key missing from the chosen table is not looked up in other languages.
std::string Bundle::localizedString(const std::string& key, const std::string& value) const {
    if (const Table* table = tableForPreferredLanguage()) {
        if (auto found = table->find(key); found != table->end()) return found->second;
    }
    return value.empty() ? key : value;
}

}  // namespace zuvo
