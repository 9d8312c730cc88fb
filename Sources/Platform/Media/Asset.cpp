/*
 * Keeps a loading status per asset key and answers property reads from the description of the last
 * load that succeeded. A request marks its keys as loading, is queued, and starts the backend
 * unless a load is already running. The backend's answer or a cancellation settles the keys, and
 * requests whose keys have all settled then run their completions. The state has no lock: it
 * relies on the main queue.
 */
#include "Platform/Media/Asset.h"

#include "Core/Dispatch/MainQueue.h"
#include "Platform/Media/MainThreadCheck.h"
#include "Platform/Media/AssetBackend.h"
#include "Platform/Media/MediaBackend.h"
#include "Platform/Media/MediaError.h"

#include <algorithm>

namespace zuvo::media {

// The type is resolved from the member `url_`, since the parameter has been moved from by then.
// This needs `url_` to be declared before `contentType_`.
Asset::Asset(Url url, AssetContentType contentType)
    : url_(std::move(url)), contentType_(resolvedContentType(contentType, url_)), resourceLoader_(ResourceLoader::create()) {}

Asset::~Asset() {
    if (backend_) backend_->cancel();
}

std::shared_ptr<Asset> Asset::create(const Url& url, AssetContentType contentType) {
    auto asset = std::make_shared<Asset>(url, contentType);
    // The backend is handed a shared pointer to the asset, which does not exist yet inside the
    // constructor, so it is attached afterwards.
    asset->backend_ = MediaBackend::current()->makeAssetBackend(asset);
    return asset;
}

bool Asset::isKnownKey(const std::string& key) {
    return key == keyPlayable || key == keyDuration || key == keyCommonMetadata || key == keyTracks;
}

bool Asset::isKeyLoaded(const std::string& key) const {
    auto it = keys_.find(key);
    if (it == keys_.end()) return false;
    // Failed and cancelled count as settled too; otherwise a request with such a key would never
    // complete.
    return it->second.status != KeyValueStatus::loading && it->second.status != KeyValueStatus::unknown;
}

void Asset::loadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    bool needsLoad = false;
    for (const auto& key : keys) {
        auto& entry = keys_[key];
        if (!isKnownKey(key)) {
            entry = {KeyValueStatus::failed, MediaError::make(MediaError::Code::unsupported, "unknown asset key " + key)};
            continue;
        }
        // A key that failed stays failed and is not tried again, whereas a cancelled one goes back
        // to loading.
        if (entry.status == KeyValueStatus::unknown || entry.status == KeyValueStatus::cancelled) {
            entry = {KeyValueStatus::loading, nullptr};
        }
        if (entry.status == KeyValueStatus::loading) needsLoad = true;
    }
    requests_.push_back({keys, std::move(completion)});
    // A key that turns to loading during a running load joins it, as one load learns all keys. The
    // flag is set before `load()` because `resolve()` ignores answers while it is false.
    if (needsLoad && !isLoading_) {
        isLoading_ = true;
        backend_->load();
    }
    // With nothing to load, no backend answer will come, so the check is queued and the completion
    // does not run inside this call. An empty key list comes here too and counts as finished.
    if (!needsLoad) {
        std::weak_ptr<Asset> weak = weak_from_this();
        dispatch::mainQueue().async([weak] {
            if (auto self = weak.lock()) self->completeFinishedRequests();
        });
    }
}

KeyLoadStatus Asset::statusOfValue(const std::string& key) const {
    auto it = keys_.find(key);
    return it == keys_.end() ? KeyLoadStatus{} : it->second;
}

void Asset::cancelLoading() {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    if (!isLoading_) return;
    isLoading_ = false;
    backend_->cancel();
    for (auto& [key, entry] : keys_) {
        if (entry.status == KeyValueStatus::loading) {
            entry = {KeyValueStatus::cancelled, MediaError::make(MediaError::Code::cancelled, "asset loading cancelled")};
        }
    }
    completeFinishedRequests();
}

void Asset::resolve(const AssetDescription& description) {
    ZUVO_MEDIA_ASSERT_MAIN_THREAD();
    if (!isLoading_) return;
    isLoading_ = false;
    // A load that failed as a whole leaves the earlier description in place.
    if (!description.error) description_ = description;
    for (auto& [key, entry] : keys_) {
        if (entry.status != KeyValueStatus::loading) continue;
        ErrorPtr error = description.error;
        // The error of the whole load wins over a key's own. With only "commonMetadata" in
        // `keyErrors`, that key fails while a loading "duration" becomes loaded.
        if (auto it = description.keyErrors.find(key); !error && it != description.keyErrors.end()) error = it->second;
        entry = error ? KeyLoadStatus{KeyValueStatus::failed, error} : KeyLoadStatus{KeyValueStatus::loaded, nullptr};
    }
    completeFinishedRequests();
}

void Asset::completeFinishedRequests() {
    // Completions are moved out before any runs, because one may call
    // `loadValuesAsynchronously()`, which appends to `requests_` and would upset the iteration.
    std::vector<std::function<void()>> ready;
    auto finished = [this](const Request& r) {
        return std::all_of(r.keys.begin(), r.keys.end(), [this](const std::string& k) { return isKeyLoaded(k); });
    };
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (finished(*it)) {
            ready.push_back(std::move(it->completion));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& completion : ready) {
        if (completion) completion();
    }
}

// Unknown and loading keys are readable once there is a description: after loading just
// "duration", `tracks()` has its value as well.
bool Asset::isReadable(const std::string& key) const {
    if (!description_) return false;
    auto status = statusOfValue(key).status;
    return status != KeyValueStatus::failed && status != KeyValueStatus::cancelled;
}

bool Asset::isPlayable() const { return isReadable(keyPlayable) && description_->playable; }

Time Asset::duration() const { return isReadable(keyDuration) ? description_->duration : Time::invalid(); }

std::vector<MetadataItem> Asset::commonMetadata() const {
    return isReadable(keyCommonMetadata) ? description_->commonMetadata : std::vector<MetadataItem>{};
}

std::vector<AssetTrack> Asset::tracks() const {
    return isReadable(keyTracks) ? description_->tracks : std::vector<AssetTrack>{};
}

std::vector<AssetTrack> Asset::tracks(MediaType mediaType) const {
    std::vector<AssetTrack> result;
    for (auto& track : tracks()) {
        if (track.mediaType == mediaType) result.push_back(track);
    }
    return result;
}

}  // namespace zuvo::media
