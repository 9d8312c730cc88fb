#pragma once

#include "Core/ZuvoFoundation/Error.h"
#include "Platform/Media/AssetContentType.h"
#include "Platform/Media/AssetDescription.h"
#include "Platform/Media/AssetTrack.h"
#include "Platform/Media/MetadataItem.h"
#include "Platform/Media/ResourceLoader.h"
#include "Platform/Media/Time.h"
#include "Core/Url/Url.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::media {

class AssetBackend;

/// The loading state of one key of an asset.
enum class KeyValueStatus { unknown = 0, loading = 1, loaded = 2, failed = 3, cancelled = 4 };

/// Where the loading of one key stands, as `Asset::statusOfValue` reports it: the status and,
/// when it failed or was cancelled, the error.
struct KeyLoadStatus {
    KeyValueStatus status = KeyValueStatus::unknown;
    ErrorPtr error;
};

/// A piece of media at a URL. Its properties are learnt asynchronously ("playable", "duration",
/// "commonMetadata", "tracks"); the backends learn all of them in one load, so once any load
/// succeeded every property reads its value, except those whose key failed or was cancelled.
/// Before that, properties read their empty values. Created, used and released on the main queue.
class Asset : public std::enable_shared_from_this<Asset> {
public:
    static constexpr const char* keyPlayable = "playable";
    static constexpr const char* keyDuration = "duration";
    static constexpr const char* keyCommonMetadata = "commonMetadata";
    static constexpr const char* keyTracks = "tracks";

    /// An asset for `url`, made with the installed backend. `contentType` says how to play it;
    /// left unspecified, the URL suggests it (see `AssetContentType`). Loads nothing yet.
    static std::shared_ptr<Asset> create(const Url& url, AssetContentType contentType = AssetContentType::unspecified);
    ~Asset();

    const Url& url() const { return url_; }
    /// HLS or file: the caller's hint, or what the URL suggested when there was none.
    AssetContentType contentType() const { return contentType_; }

    /// Loads the keys that are not loaded yet, then runs `completion` once on the main queue,
    /// also when the loading fails or is cancelled. Unknown keys fail.
    void loadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    KeyLoadStatus statusOfValue(const std::string& key) const;
    /// Cancels loading in progress: keys being loaded become `cancelled` and their completions run.
    void cancelLoading();

    bool isPlayable() const;
    /// Indefinite for live content; invalid until "duration" is loaded.
    Time duration() const;
    std::vector<MetadataItem> commonMetadata() const;
    std::vector<AssetTrack> tracks() const;
    std::vector<AssetTrack> tracks(MediaType mediaType) const;

    /// The loader that answers the player's requests in custom URL schemes.
    const std::shared_ptr<ResourceLoader>& resourceLoader() const { return resourceLoader_; }

    /// Backend side (main queue): the answer of a load.
    void resolve(const AssetDescription& description);
    /// What the last load learnt, if it succeeded in part or whole.
    const std::optional<AssetDescription>& description() const { return description_; }
    /// Backend side: the backend's half of this asset (its player backend may share work with it).
    AssetBackend* backend() const { return backend_.get(); }

    Asset(Url url, AssetContentType contentType);

private:
    struct Request {
        std::vector<std::string> keys;
        std::function<void()> completion;
    };

    static bool isKnownKey(const std::string& key);
    bool isReadable(const std::string& key) const;
    bool isKeyLoaded(const std::string& key) const;
    void completeFinishedRequests();

    Url url_;
    AssetContentType contentType_;
    std::shared_ptr<ResourceLoader> resourceLoader_;
    std::unique_ptr<AssetBackend> backend_;
    std::map<std::string, KeyLoadStatus> keys_;
    std::optional<AssetDescription> description_;
    std::vector<Request> requests_;
    bool isLoading_ = false;
};

}  // namespace zuvo::media
