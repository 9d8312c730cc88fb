#pragma once

#include "Platform/Media/Asset.h"
#include "Platform/Media/AssetBackend.h"

#include <memory>

namespace zuvo::media::gst {

struct Discovery;

/// Learns an asset's keys with GStreamer's discoverer. Each load runs its own asynchronous
/// discoverer on the layer's GLib thread, so loads run side by side and a cancel stops the
/// discoverer at once (also while it waits on the network). The answer goes to the main queue.
class GstAssetBackend final : public AssetBackend {
public:
    explicit GstAssetBackend(std::weak_ptr<Asset> asset);
    ~GstAssetBackend() override;

    void load() override;
    void cancel() override;

private:
    std::weak_ptr<Asset> asset_;
    std::shared_ptr<Discovery> discovery_;
};

}  // namespace zuvo::media::gst
