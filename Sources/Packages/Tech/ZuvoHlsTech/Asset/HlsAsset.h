#pragma once

#include "Core/Url/Url.h"
#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/ZuvoFoundation/Error.h"
#include "Core/ZuvoFoundation/Result.h"
#include "Packages/Tech/ZuvoHlsTech/Loader/HlsError.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/ResourceLoaderDelegate.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zuvo {

/// The media asset for one playlist URL of an HLS stream, with what its preparation learnt
/// (duration and common metadata). The cache fills once and is never cleared, so preparing the
/// same quality again succeeds at once without the network. Main queue only.
class HlsAsset : public std::enable_shared_from_this<HlsAsset> {
public:
    /// The prepared asset and its duration in seconds (infinite for live content).
    using Prepared = std::pair<std::shared_ptr<media::Asset>, double>;
    using PrepareResult = Result<Prepared, HlsError>;

    static constexpr const char* metadataKey = "commonMetadata";
    /// The keys a preparation loads, in order.
    static const std::vector<std::string>& loadedKeys();

    /// `delegate` (the master loader of the automatic quality, or null) is kept alive here,
    /// because the asset's resource loader holds it weakly.
    static std::shared_ptr<HlsAsset> create(Url url, std::shared_ptr<media::Asset> asset,
                                            std::shared_ptr<media::ResourceLoaderDelegate> delegate);

    /// The playlist URL (for the automatic quality: the master's own URL, before the scheme change).
    const Url& url() const { return url_; }
    const std::shared_ptr<media::ResourceLoaderDelegate>& delegate() const { return delegate_; }
    const std::shared_ptr<media::Asset>& asset() const { return asset_; }
    const std::optional<std::vector<media::MetadataItem>>& commonMetadata() const { return commonMetadata_; }
    const std::optional<double>& duration() const { return duration_; }

    /// Starts preparing at once and publishes the one result. With a time-out (seconds), the
    /// result arrives on a later turn of the main queue, and when the time passes first the
    /// asset's loading is cancelled and the result is `HlsError::timeout()`.
    AnyPublisher<PrepareResult> createAssetPublisher(std::optional<double> timeout);

    /// `map(error:)`: "HTTP " in the error's description followed by a three-digit decimal code
    /// gives `http(code, the status text)`; followed by anything else `http(none, none)`; no
    /// "HTTP " gives none.
    static std::optional<HlsError> map(const Error& error);

    HlsAsset(Url url, std::shared_ptr<media::Asset> asset, std::shared_ptr<media::ResourceLoaderDelegate> delegate);

private:
    void prepare(std::function<void(PrepareResult)> done);
    void didLoadKeys(std::function<void(PrepareResult)> done);
    PrepareResult handle(const ErrorPtr& error) const;
    void store();

    Url url_;
    std::shared_ptr<media::ResourceLoaderDelegate> delegate_;
    std::shared_ptr<media::Asset> asset_;
    std::optional<std::vector<media::MetadataItem>> commonMetadata_;
    std::optional<double> duration_;
};

}  // namespace zuvo
