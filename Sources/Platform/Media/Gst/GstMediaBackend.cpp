/*
 * Builds the GStreamer backend and hands out its per-asset and per-player parts; the constructor
 * calls ensureInitialized(), so that call comes before any part made through the backend.
 */
#include "Platform/Media/Gst/GstMediaBackend.h"

#include "Platform/Media/Gst/GstAssetBackend.h"
#include "Platform/Media/Gst/GstPlayerBackend.h"
#include "Platform/Media/Gst/GstRuntime.h"

namespace zuvo::media {

std::shared_ptr<MediaBackend> makeGstMediaBackend() { return std::make_shared<gst::GstMediaBackend>(); }

}  // namespace zuvo::media

namespace zuvo::media::gst {

GstMediaBackend::GstMediaBackend() { ensureInitialized(); }

// The asset backend holds the asset weakly, so it does not keep the asset alive.
std::unique_ptr<AssetBackend> GstMediaBackend::makeAssetBackend(const std::shared_ptr<Asset>& asset) {
    return std::make_unique<GstAssetBackend>(asset);
}

std::shared_ptr<PlayerBackend> GstMediaBackend::makePlayerBackend(PlayerBackendDelegate& delegate,
                                                                  std::shared_ptr<VideoOutput> output) {
    return std::make_shared<GstPlayerBackend>(delegate, std::move(output));
}

}  // namespace zuvo::media::gst
