/*
 * Declares the factory that makes GStreamer backend objects for the media layer: a uniquely owned
 * one for an asset, a shared one for a player.
 */
#pragma once

#include "Platform/Media/MediaBackend.h"

namespace zuvo::media::gst {

/// The media backend that really plays: GStreamer 1.22.
class GstMediaBackend final : public MediaBackend {
public:
    GstMediaBackend();

    std::string name() const override { return "gstreamer"; }
    std::unique_ptr<AssetBackend> makeAssetBackend(const std::shared_ptr<Asset>& asset) override;
    std::shared_ptr<PlayerBackend> makePlayerBackend(PlayerBackendDelegate& delegate,
                                                     std::shared_ptr<VideoOutput> output) override;
};

}  // namespace zuvo::media::gst
