#pragma once

#include "Platform/Media/Asset.h"
#include "Platform/Media/AssetBackend.h"

#include <atomic>
#include <memory>

namespace zuvo::media::gst {

/// Learns an asset's keys with GStreamer's discoverer, on the discoverer queue; the answer is
/// handed to the main queue. A cancelled load's answer is dropped.
class GstAssetBackend final : public AssetBackend {
public:
    explicit GstAssetBackend(std::weak_ptr<Asset> asset);
    ~GstAssetBackend() override;

    void load() override;
    void cancel() override;

    /// Runs the discoverer on `uri` (blocking; any thread but the main queue).
    static AssetDescription discover(const std::string& uri, const std::shared_ptr<ResourceLoader>& loader);

private:
    std::weak_ptr<Asset> asset_;
    /// Each load gets a ticket; cancelling or a newer load invalidates the older ones.
    std::shared_ptr<std::atomic<std::uint64_t>> ticket_ = std::make_shared<std::atomic<std::uint64_t>>(0);
};

}  // namespace zuvo::media::gst
