#pragma once

#include "Platform/Media/ResourceLoaderDelegate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zuvo {

/// Serves the master playlist that the content loader already downloaded to the media player,
/// from memory: every request in its scheme receives the same bytes.
class HlsAssetMasterResourseLoader final : public media::ResourceLoaderDelegate {
public:
    /// The scheme that the automatic quality's asset URL carries instead of its own.
    static constexpr const char* customScheme = "tech.zuvo.custom.scheme";

    HlsAssetMasterResourseLoader(std::vector<std::uint8_t> data, std::string scheme)
        : data_(std::move(data)), scheme_(std::move(scheme)) {}

    const std::vector<std::uint8_t>& data() const { return data_; }
    const std::string& scheme() const { return scheme_; }

    /// False for a request without a URL or in another scheme (compared exactly); otherwise
    /// answers the data request (if any) with all of `data`, finishes the request, and is true.
    /// Called on a worker thread; reads only its own constant fields.
    bool shouldWaitForLoadingOfRequestedResource(media::ResourceLoader& loader,
                                                 const std::shared_ptr<media::LoadingRequest>& request) override;

private:
    const std::vector<std::uint8_t> data_;
    const std::string scheme_;
};

}  // namespace zuvo
