#pragma once

#include "Core/Dispatch/WorkItem.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/AssetBackend.h"
#include "Platform/Media/Gst/Playbin.h"

#include <cstdint>
#include <memory>

namespace zuvo::media::gst {

/// Learns an asset's keys from the pipeline that plays it, so that keys, item and first frame
/// cost one pipeline. A load with no player yet prerolls a pipeline of its own in PAUSED and
/// answers from it; the first player item of the asset then takes that pipeline over, prerolled,
/// with its first frame. A load while a player has the asset's pipeline answers from that one.
/// A load that is cancelled or fails lets its pipeline go; so does the asset's release. Main
/// queue only; the pipeline's preroll reaches it there.
class GstAssetBackend final : public AssetBackend {
public:
    explicit GstAssetBackend(std::weak_ptr<Asset> asset);
    ~GstAssetBackend() override;

    void load() override;
    void cancel() override;

    /// The pipeline for a player's item of this asset: the one a load prerolled, attached to
    /// `output` and `handler`, or else a new one.
    std::shared_ptr<Playbin> pipelineForPlayer(std::shared_ptr<VideoOutput> output, Playbin::EventHandler handler);

private:
    void answer(std::uint64_t load, const Playbin::Event& outcome);
    void resolve(const AssetDescription& description);
    void releaseParked();

    std::weak_ptr<Asset> asset_;
    /// Made by a load, waiting for a player.
    std::shared_ptr<Playbin> parked_;
    /// The pipeline the load in progress waits on, and the one a player has.
    std::weak_ptr<Playbin> loading_;
    std::weak_ptr<Playbin> playing_;
    std::uint64_t load_ = 0;
    std::uint64_t loads_ = 0;
    dispatch::WorkItemPtr timeout_;
};

}  // namespace zuvo::media::gst
