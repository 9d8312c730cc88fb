#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"

#include "Packages/Tech/ZuvoHlsTech/Loader/HlsMasterLines.h"
#include "Platform/Media/LoadingRequest.h"

namespace zuvo {

bool HlsAssetMasterResourseLoader::shouldWaitForLoadingOfRequestedResource(
    media::ResourceLoader&, const std::shared_ptr<media::LoadingRequest>& request) {
    const auto& url = request->url();
    if (!url || url->scheme() != scheme_) return false;
    if (auto data = request->dataRequest()) data->respond(*data_.load());
    request->finishLoading();
    return true;
}

void HlsAssetMasterResourseLoader::leaveOutVariant(const std::string& uri) {
    const auto current = data_.load();
    const std::string_view text(reinterpret_cast<const char*>(current->data()), current->size());
    const std::string left = HlsMasterLines::removingVariants(text, {uri});
    data_.store(std::make_shared<const std::vector<std::uint8_t>>(left.begin(), left.end()));
}

}  // namespace zuvo
