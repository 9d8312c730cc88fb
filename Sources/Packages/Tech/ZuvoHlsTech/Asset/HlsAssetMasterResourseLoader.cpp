/*
 * Answers a request in the matching scheme from the stored bytes and finishes it within the same
 * call, so an accepted request is not left pending.
 */
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"

#include "Platform/Media/LoadingRequest.h"

namespace zuvo {

bool HlsAssetMasterResourseLoader::shouldWaitForLoadingOfRequestedResource(
    media::ResourceLoader&, const std::shared_ptr<media::LoadingRequest>& request) {
    const auto& url = request->url();
    if (!url || url->scheme() != scheme_) return false;
    if (auto data = request->dataRequest()) data->respond(data_);
    request->finishLoading();
    return true;
}

}  // namespace zuvo
