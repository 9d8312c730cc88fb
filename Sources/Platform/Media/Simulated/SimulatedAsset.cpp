/*
 * Tracks one asset's load as a single flag that load sets and that an answer or a cancel clears.
 * Scripted and manual answers go through the same path, so the first one wins and later ones are
 * ignored.
 */
#include "Platform/Media/Simulated/SimulatedAsset.h"

#include "Core/Dispatch/MainQueue.h"

namespace zuvo::media {

SimulatedAsset::SimulatedAsset(int index, std::weak_ptr<Asset> asset, std::optional<AssetDescription> script,
                               std::function<void(const std::string&)> record)
    : index_(index), asset_(std::move(asset)), script_(std::move(script)), record_(std::move(record)) {}

void SimulatedAsset::load() {
    ++loads_;
    loading_ = true;
    if (record_) record_("asset" + std::to_string(index_) + ".load");
    if (!script_) return;
    // The weak pointer lets the asset go away before its scripted answer is due.
    std::weak_ptr<SimulatedAsset> weak = weak_from_this();
    dispatch::mainQueue().async([weak, script = *script_] {
        if (auto self = weak.lock()) self->answer(script);
    });
}

void SimulatedAsset::cancel() {
    if (!loading_) return;
    loading_ = false;
    cancelled_ = true;
    if (record_) record_("asset" + std::to_string(index_) + ".cancel");
}

bool SimulatedAsset::answer(const AssetDescription& description) {
    if (!loading_) return false;
    // Cleared before resolve, so a nested call to answer finds no load in progress.
    loading_ = false;
    if (auto a = asset_.lock()) a->resolve(description);
    return true;
}

bool SimulatedAsset::fail(ErrorPtr error) {
    AssetDescription description;
    description.error = std::move(error);
    return answer(description);
}

}  // namespace zuvo::media
