/*
 * Builds simulated assets and players, and gathers the calls made on them in one log. Each new
 * object gets its index from the size of its list plus a callback that writes to that log. Entries
 * are not removed from the lists, so indexes stay unique, and lookups for assets have to skip
 * those that are gone.
 */
#include "Platform/Media/Simulated/SimulatedBackend.h"

#include <cmath>

namespace zuvo::media {

namespace {

/// Hands the asset's backend to the asset while keeping it findable: the asset owns it, the
/// list of the backend only points at it for as long as the asset lives.
class OwnedAssetBackend final : public AssetBackend {
public:
    explicit OwnedAssetBackend(std::shared_ptr<SimulatedAsset> inner) : inner_(std::move(inner)) {}
    void load() override { inner_->load(); }
    void cancel() override { inner_->cancel(); }

private:
    std::shared_ptr<SimulatedAsset> inner_;
};

}  // namespace

ErrorPtr SimulatedAudioSession::applyActive(bool active, SetActiveOptions options) {
    // Deactivating with the notify option records "setActive(false,notifyOthersOnDeactivation)".
    // The call is recorded even when an error is returned.
    std::string call = std::string("setActive(") + (active ? "true" : "false");
    if (options == SetActiveOptions::notifyOthersOnDeactivation) call += ",notifyOthersOnDeactivation";
    calls_.push_back(call + ")");
    return activationError_;
}

ErrorPtr SimulatedAudioSession::applyCategory(Category category) {
    calls_.push_back(category == Category::playback ? "setCategory(playback)" : "setCategory(other)");
    return categoryError_;
}

std::shared_ptr<SimulatedBackend> SimulatedBackend::install() {
    auto backend = std::make_shared<SimulatedBackend>();
    MediaBackend::install(backend);
    return backend;
}

std::unique_ptr<AssetBackend> SimulatedBackend::makeAssetBackend(const std::shared_ptr<Asset>& asset) {
    std::optional<AssetDescription> script;
    // The script is found by the exact URL string and copied here, so a later script() call does
    // not reach this asset.
    if (auto it = scripts_.find(asset->url().absoluteString()); it != scripts_.end()) script = it->second;
    // The third asset made gets index 2, even if the first two are already gone.
    int index = static_cast<int>(assets_.size());
    // Held weakly because an asset can outlive this backend; its calls are then no longer
    // recorded.
    std::weak_ptr<SimulatedBackend> weak = weak_from_this();
    auto inner = std::make_shared<SimulatedAsset>(index, asset, std::move(script), [weak](const std::string& call) {
        if (auto self = weak.lock()) self->record(call);
    });
    // The raw pointer is usable only while the asset lives, since the asset owns the wrapper that
    // owns `inner`. The weak pointer beside it tells whether that still holds.
    assets_.emplace_back(asset, inner.get());
    // Every content type other than hls is logged as "file".
    const char* type = asset->contentType() == AssetContentType::hls ? "hls" : "file";
    record("asset" + std::to_string(index) + ".create(" + asset->url().absoluteString() + "," + type + ")");
    return std::make_unique<OwnedAssetBackend>(std::move(inner));
}

std::shared_ptr<PlayerBackend> SimulatedBackend::makePlayerBackend(PlayerBackendDelegate& delegate,
                                                                   std::shared_ptr<VideoOutput> output) {
    // A strong pointer would form a cycle, as the player is kept in players_ and holds this
    // callback.
    std::weak_ptr<SimulatedBackend> weak = weak_from_this();
    auto player = std::make_shared<SimulatedPlayer>(static_cast<int>(players_.size()), delegate, std::move(output),
                                                    [weak](const std::string& call) {
                                                        if (auto self = weak.lock()) self->record(call);
                                                    });
    players_.push_back(player);
    return player;
}

void SimulatedBackend::script(const std::string& url, AssetDescription description) {
    scripts_[url] = std::move(description);
}

AssetDescription SimulatedBackend::playableDescription(double durationSeconds, double width, double height) {
    AssetDescription d;
    d.playable = true;
    // Infinity or NaN gives an indefinite duration, as for live content; 10 gives ten seconds. The
    // video track below covers the same range.
    d.duration = std::isfinite(durationSeconds) ? Time::fromSeconds(durationSeconds) : Time::indefinite();
    AssetTrack video;
    video.trackId = 1;
    video.mediaType = MediaType::video;
    video.naturalSize = {width, height};
    video.timeRange = {Time::zero(), d.duration};
    video.codec = "video/x-h264";
    d.tracks.push_back(video);
    return d;
}

std::shared_ptr<SimulatedPlayer> SimulatedBackend::backendOf(const Player& player) const {
    for (auto& p : players_) {
        // A player and its backend share one video output, so comparing the outputs identifies the
        // pair without a stored link.
        if (p->output() == player.videoOutput()) return p;
    }
    return nullptr;
}

std::vector<SimulatedAsset*> SimulatedBackend::assets() const {
    std::vector<SimulatedAsset*> result;
    for (auto& [weak, backend] : assets_) {
        // Expiry is checked first because the raw pointer of a released asset may dangle. Callers
        // must likewise not keep these pointers longer than the asset.
        if (!weak.expired()) result.push_back(backend);
    }
    return result;
}

SimulatedAsset* SimulatedBackend::assetBackendOf(const Asset& asset) const {
    for (auto& [weak, backend] : assets_) {
        // An expired entry locks to null, which cannot equal the address of `asset`, so a new
        // asset at a reused address does not match an old entry.
        if (auto a = weak.lock(); a.get() == &asset) return backend;
    }
    return nullptr;
}

SimulatedAsset* SimulatedBackend::lastAsset() const {
    // Searches from the newest entry backwards, so when the latest asset is gone the one made
    // before it is returned.
    for (auto it = assets_.rbegin(); it != assets_.rend(); ++it) {
        if (!it->first.expired()) return it->second;
    }
    return nullptr;
}

}  // namespace zuvo::media
