#pragma once

#include "Platform/Media/ResourceLoaderDelegate.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo {

/// Serves the master playlist that the content loader already downloaded to the media player,
/// from memory: every request in its scheme receives the same bytes, until a variant is left out.
class HlsAssetMasterResourseLoader final : public media::ResourceLoaderDelegate {
public:
    /// The scheme that the automatic quality's asset URL carries instead of its own.
    static constexpr const char* customScheme = "tech.zuvo.custom.scheme";

    HlsAssetMasterResourseLoader(std::vector<std::uint8_t> data, std::string scheme)
        : data_(std::make_shared<const std::vector<std::uint8_t>>(std::move(data))), scheme_(std::move(scheme)) {}

    std::vector<std::uint8_t> data() const { return *data_.load(); }
    /// Serves the master without the variant whose URI line is `uri` from now on (a variant
    /// that failed stays out of the adaptive choice for the rest of the item).
    void leaveOutVariant(const std::string& uri);
    /// `leaveOutVariant(uri)` when the served master offers that variant and another one
    /// (the last variant stays, for the pipeline to fail on); true when it left it out.
    bool leaveOutVariantBesideOthers(const std::string& uri);
    /// Serves the master with the audio rendition `name` in `language` as its groups' default.
    void chooseAudio(const std::string& name, const std::string& language);
    const std::string& scheme() const { return scheme_; }

    /// False for a request without a URL or in another scheme (compared exactly); otherwise
    /// answers the data request (if any) with all of `data`, finishes the request, and is true.
    /// Called on a worker thread; the bytes are swapped whole, never changed in place.
    bool shouldWaitForLoadingOfRequestedResource(media::ResourceLoader& loader,
                                                 const std::shared_ptr<media::LoadingRequest>& request) override;

private:
    /// Swaps the served bytes for `change` of them (changes run on the main queue only).
    void rewrite(const std::function<std::string(std::string_view)>& change);

    std::atomic<std::shared_ptr<const std::vector<std::uint8_t>>> data_;
    const std::string scheme_;
};

}  // namespace zuvo
