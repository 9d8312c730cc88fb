// Where the kit's own resources are found. The kit's libraries are usually static archives
// linked into the host, so the place they were installed to is not known at run time from the
// code itself; it is looked for, in this order:
//   1. the folder a host set with `Bundle::setKitPath`;
//   2. the folder named by the environment variable ZUVO_RESOURCES_DIR;
//   3. the source tree's Resources, for binaries of this build tree (an installed kit elsewhere
//      does not stand in for the tree being built);
//   4. the folders the kit's headers added (`Bundle::addKitCandidate`): beside the installed
//      headers the host compiled against, so a moved prefix still finds its resources;
//   5. beside the binary that holds the kit's code (ZuvoResources next to it, or a shared
//      library's ../share/zuvo/Resources);
//   6. the install location configured at build time.
// A folder counts when it holds Info.json. When none does, one warning names every place looked.
#include "Core/Bundle/Bundle.h"

#include "Core/ZuvoLogger/Logger.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace zuvo {
namespace {

namespace fs = std::filesystem;

struct KitLocation {
    std::mutex mutex;
    std::shared_ptr<Bundle> bundle;
    std::vector<fs::path> candidates;
};

KitLocation& location() {
    static KitLocation shared;
    return shared;
}

// The folder of the binary that holds the kit's code (the shared library, or the executable
// the static kit is linked into).
std::optional<fs::path> kitBinaryDirectory() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&parseStringsTable), &info) == 0 || !info.dli_fname) return std::nullopt;
    std::error_code error;
    auto path = fs::canonical(fs::path(info.dli_fname), error);
    if (error) return std::nullopt;
    return path.parent_path();
}

std::vector<fs::path> placesToLook(const std::vector<fs::path>& added) {
    std::vector<fs::path> places;
    if (const char* variable = std::getenv("ZUVO_RESOURCES_DIR"); variable && *variable) places.emplace_back(variable);
    const auto binary = kitBinaryDirectory();
    if (binary && binary->string().rfind(ZUVO_BUILD_DIR, 0) == 0) places.emplace_back(ZUVO_BUILD_RESOURCES_DIR);
    places.insert(places.end(), added.begin(), added.end());
    if (binary) {
        places.push_back(*binary / "ZuvoResources");
        places.push_back(*binary / ".." / "share" / "zuvo" / "Resources");
    }
    places.emplace_back(ZUVO_INSTALL_RESOURCES_DIR);
    return places;
}

std::shared_ptr<Bundle> findKitBundle(const std::vector<fs::path>& added) {
    const auto places = placesToLook(added);
    std::vector<std::string> looked;
    for (const auto& place : places) {
        std::error_code error;
        if (fs::exists(place / "Info.json", error)) return Bundle::open(fs::weakly_canonical(place, error).string());
        looked.push_back(place.lexically_normal().string());
    }
    static const Logger logger{"ZuvoBundle"};
    logger.warning("ZuvoBundle.resources.missing", std::move(looked));
    return std::make_shared<Bundle>(places.back().string());
}

}  // namespace

std::shared_ptr<Bundle> Bundle::kit() {
    auto& shared = location();
    std::lock_guard lock(shared.mutex);
    if (!shared.bundle) shared.bundle = findKitBundle(shared.candidates);
    return shared.bundle;
}

void Bundle::setKitPath(const std::string& path) {
    auto& shared = location();
    std::lock_guard lock(shared.mutex);
    shared.bundle = std::make_shared<Bundle>(path);
}

bool Bundle::addKitCandidate(const std::string& path) {
    auto& shared = location();
    std::lock_guard lock(shared.mutex);
    const fs::path place = fs::path(path).lexically_normal();
    if (std::find(shared.candidates.begin(), shared.candidates.end(), place) == shared.candidates.end())
        shared.candidates.push_back(place);
    return true;
}

}  // namespace zuvo
