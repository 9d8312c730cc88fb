#pragma once

namespace zuvo::media {

/// A backend's half of an `Asset`: learns what the asset holds. Lives on the main queue.
class AssetBackend {
public:
    virtual ~AssetBackend() = default;

    /// Starts learning every key of the asset at once. The backend answers exactly once per
    /// `load()` (unless cancelled) through `Asset::resolve`, on the main queue.
    virtual void load() = 0;
    /// Abandons a load in progress; no answer follows.
    virtual void cancel() = 0;
};

}  // namespace zuvo::media
