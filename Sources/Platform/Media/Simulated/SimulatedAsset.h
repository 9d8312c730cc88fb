#pragma once

#include "Platform/Media/Asset.h"
#include "Platform/Media/AssetBackend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zuvo::media {

/// The simulated backend of one asset: a load waits for the test's answer, or is answered on
/// the next turn of the main queue when the backend has a scripted description for its URL.
class SimulatedAsset : public AssetBackend, public std::enable_shared_from_this<SimulatedAsset> {
public:
    SimulatedAsset(int index, std::weak_ptr<Asset> asset, std::optional<AssetDescription> script,
                   std::function<void(const std::string&)> record);

    std::shared_ptr<Asset> asset() const { return asset_.lock(); }
    bool isLoading() const { return loading_; }
    int loadCount() const { return loads_; }
    bool wasCancelled() const { return cancelled_; }

    /// Answers the load in progress (main queue). False when none is in progress.
    bool answer(const AssetDescription& description);
    bool fail(ErrorPtr error);

    void load() override;
    void cancel() override;

private:
    int index_;
    std::weak_ptr<Asset> asset_;
    std::optional<AssetDescription> script_;
    std::function<void(const std::string&)> record_;
    bool loading_ = false;
    bool cancelled_ = false;
    int loads_ = 0;
};

}  // namespace zuvo::media
