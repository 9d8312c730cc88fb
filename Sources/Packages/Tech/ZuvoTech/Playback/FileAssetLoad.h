#pragma once

#include "Core/ZuvoLogger/Logger.h"
#include "Packages/Tech/ZuvoTech/Playback/FileEngineSupport.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/PlayerItem.h"

#include <memory>
#include <utility>

namespace zuvo {

/// The key load of a file engine's item: a new load ends the one still running (its answer is
/// dropped), and the release of the engine ends the last one. Main queue only; a member of its
/// engine.
class FileAssetLoad {
public:
    FileAssetLoad() = default;
    FileAssetLoad(const FileAssetLoad&) = delete;
    FileAssetLoad& operator=(const FileAssetLoad&) = delete;
    ~FileAssetLoad() {
        if (asset_) asset_->cancelLoading();
    }

    /// Loads the keys of `item`'s asset (`loadFileAssetKeys`), then calls `then` on the engine
    /// with the item.
    template <class Engine>
    void start(const std::shared_ptr<media::PlayerItem>& item, std::weak_ptr<Engine> engine, const Logger& log,
               void (Engine::*then)(const std::shared_ptr<media::PlayerItem>&)) {
        if (auto previous = std::exchange(asset_, item->asset())) previous->cancelLoading();
        loadFileAssetKeys<Engine>(item->asset(), std::move(engine), log,
                                  [item, then](Engine& self) { (self.*then)(item); });
    }
    /// True when `asset` is the one whose keys were loading, which it then no longer is; false for
    /// the answer of a load that a newer one replaced.
    bool finish(const std::shared_ptr<media::Asset>& asset) {
        if (asset_ != asset) return false;
        asset_.reset();
        return true;
    }

private:
    std::shared_ptr<media::Asset> asset_;
};

}  // namespace zuvo
