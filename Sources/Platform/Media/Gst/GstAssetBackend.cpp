/*
 * Learns about an asset by prerolling a pipeline, and keeps a playable one parked so that a player
 * can take it over instead of opening the media again. `load()` chooses the pipeline; its outcome
 * or a timeout reaches `answer()` on the main queue, which passes a description to the asset.
 * `load_` holds the number of the running load and 0 when there is none, so whichever comes second
 * is dropped.
 */
#include "Platform/Media/Gst/GstAssetBackend.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/Media/MediaError.h"

namespace zuvo::media::gst {

namespace {

/// How long a load waits for its pipeline to preroll.
constexpr double prerollTimeoutSeconds = 15;

}  // namespace

GstAssetBackend::GstAssetBackend(std::weak_ptr<Asset> asset) : asset_(std::move(asset)) {}

GstAssetBackend::~GstAssetBackend() {
    cancel();
    // `cancel()` does nothing when no load is running, so a pipeline parked by a finished load is
    // released here.
    releaseParked();
}

void GstAssetBackend::load() {
    auto asset = asset_.lock();
    if (!asset) return;
    cancel();
    // A player's live pipeline is preferred, then the parked one; a new one is made only when both
    // are missing.
    auto pipeline = playing_.lock();
    // A pipeline its player let go answers nothing any more.
    if (pipeline && pipeline->isSilenced()) pipeline = nullptr;
    if (!pipeline) pipeline = parked_;
    if (!pipeline) {
        // Made without output or event handler, which `attach()` supplies if a player takes it.
        parked_ = Playbin::create(asset->url(), asset->contentType(), asset->resourceLoader(), nullptr, nullptr);
        parked_->runOnControlQueue([](Playbin& p) { p.setPaused(); });
        pipeline = parked_;
    }
    std::uint64_t load = load_ = ++loads_;
    loading_ = pipeline;
    std::weak_ptr<Asset> weak = asset_;
    // The callbacks may outlive the asset, so they hold it weakly and look the backend up when
    // they run.
    auto toBackend = [weak]() -> GstAssetBackend* {
        auto asset = weak.lock();
        return asset ? static_cast<GstAssetBackend*>(asset->backend()) : nullptr;
    };
    pipeline->whenPrerolled([toBackend, load](const Playbin::Event& outcome) {
        // `answer()` changes unguarded state, so the outcome is moved to the main queue first.
        dispatch::mainQueue().async([toBackend, load, outcome] {
            if (auto* backend = toBackend()) backend->answer(load, outcome);
        });
    });
    timeout_ = dispatch::mainQueue().asyncAfter(prerollTimeoutSeconds, [toBackend, load, url = asset->url()] {
        auto error = MediaError::make(MediaError::Code::network, "timed out reading " + url.absoluteString());
        if (auto* backend = toBackend()) backend->answer(load, Playbin::Event::of(Playbin::Event::Type::error, 0, error));
    });
}

void GstAssetBackend::cancel() {
    if (!load_) return;
    load_ = 0;
    if (timeout_) timeout_->cancel();
    timeout_.reset();
    // A cancelled load leaves no pipeline behind, unless a player has it.
    if (loading_.lock() == parked_) releaseParked();
}

void GstAssetBackend::answer(std::uint64_t load, const Playbin::Event& outcome) {
    // Drops results of cancelled or replaced loads, and the loser between outcome and timeout.
    if (load != load_) return;
    load_ = 0;
    if (timeout_) timeout_->cancel();
    timeout_.reset();
    auto pipeline = loading_.lock();
    AssetDescription description;
    if (outcome.type == Playbin::Event::Type::error) {
        // Readable, but this machine cannot decode it: loaded, and not playable.
        if (!outcome.missingDecoder) description.error = outcome.error;
    } else if (pipeline) {
        description = pipeline->describe();
    } else {
        description.error = MediaError::make(MediaError::Code::cancelled, "the asset's pipeline was released");
    }
    // A failed pipeline plays nothing: a player's item builds its own, which reports the failure.
    if (!description.playable && pipeline == parked_) releaseParked();
    // Comes last because the asset runs completions from here, and these may start a new load or
    // take the parked pipeline.
    resolve(description);
}

void GstAssetBackend::resolve(const AssetDescription& description) {
    if (auto asset = asset_.lock()) asset->resolve(description);
}

void GstAssetBackend::releaseParked() {
    if (!parked_) return;
    // Emptied before the shutdown, so `parked_` no longer refers to a pipeline that is going down.
    auto pipeline = std::move(parked_);
    pipeline->shutdown();
}

std::shared_ptr<Playbin> GstAssetBackend::pipelineForPlayer(std::shared_ptr<VideoOutput> output,
                                                            Playbin::EventHandler handler) {
    // Ownership passes to the caller. A load still running on this pipeline goes on, and
    // cancelling it no longer shuts the pipeline down, as it is not the parked one any more.
    std::shared_ptr<Playbin> pipeline = std::move(parked_);
    if (pipeline) {
        pipeline->attach(std::move(output), std::move(handler));
    } else if (auto asset = asset_.lock()) {
        pipeline = Playbin::create(asset->url(), asset->contentType(), asset->resourceLoader(), std::move(output),
                                   std::move(handler));
    }
    // Null when nothing was parked and the asset is gone. A later `load()` finds the player's
    // pipeline through this weak reference.
    playing_ = pipeline;
    return pipeline;
}

}  // namespace zuvo::media::gst
