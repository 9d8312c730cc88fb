/*
 * Chooses the bundle that texts are looked up in and fills placeholders in the texts found. The
 * constructor tries the requested language's folder within the base bundle and falls back to the
 * base bundle itself when any step fails. Opened folders are shared by all instances through a
 * cache guarded by a mutex.
 */
#include "Core/ZuvoLocalization/ZuvoLocalization.h"

#include <cctype>
#include <map>
#include <mutex>

namespace zuvo {

namespace {

// Language folders are opened once: localizations are made often (every rate title, every
// error text), and a bundle never changes once read.
std::shared_ptr<Bundle> openLanguageFolder(const std::string& folder) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Bundle>> opened;
    // Held while the bundle is opened too, so two threads asking for the same folder cannot both
    // open it.
    std::lock_guard lock(mutex);
    auto found = opened.find(folder);
    // A null result is stored as well, so a folder that failed to open is not tried again.
    if (found == opened.end()) found = opened.emplace(folder, Bundle::open(folder)).first;
    return found->second;
}

}  // namespace

ZuvoLocalization::ZuvoLocalization(BundleLevel from, const std::optional<std::string>& language) {
    std::shared_ptr<Bundle> base = from == BundleLevel::package ? Bundle::kit() : Bundle::main();
    if (language) {
        if (auto folder = base->pathForResource(*language, "lproj")) {
            if (auto localized = openLanguageFolder(*folder)) {
                bundle = localized;
                return;
            }
        }
    }
    bundle = base;
}

std::string formatLocalized(const std::string& format, const std::vector<std::string>& arguments) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // "%@" takes the next argument; "%N$@" takes argument N.
        std::size_t j = i + 1;
        std::size_t index = next;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        // Digits count only when a dollar sign follows; otherwise j goes back, and "%5@" is copied
        // as it stands.
        if (j > i + 1 && j < format.size() && format[j] == '$') {
            index = std::stoul(format.substr(i + 1, j - i - 1)) - 1;
            ++j;
        } else {
            j = i + 1;
        }
        if (j < format.size() && format[j] == '@') {
            if (index < arguments.size()) out += arguments[index];
            // A numbered placeholder uses up the next argument only if it names that one: with a
            // and b, "%1$@ %@" gives "a b" and "%2$@ %@" gives "b a".
            if (index == next) ++next;
            i = j;
            continue;
        }
        // An unknown form such as "%d" keeps its percent sign, and the following rounds copy the
        // rest.
        out += format[i];
    }
    return out;
}

}  // namespace zuvo
