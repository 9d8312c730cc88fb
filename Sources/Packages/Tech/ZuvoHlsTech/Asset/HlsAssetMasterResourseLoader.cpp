/*
 * Answers the media player's requests for a master playlist from a buffer in memory. Each edit has
 * HlsMasterLines derive new text from the current bytes and stores it as a new buffer. A request
 * therefore gets the playlist from before or after an edit, never a mixture.
 */
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"

#include "Packages/Tech/ZuvoHlsTech/Loader/HlsMasterLines.h"
#include "Platform/Media/LoadingRequest.h"

#include <algorithm>

namespace zuvo {

bool HlsAssetMasterResourseLoader::shouldWaitForLoadingOfRequestedResource(
    media::ResourceLoader&, const std::shared_ptr<media::LoadingRequest>& request) {
    const auto& url = request->url();
    if (!url || url->scheme() != scheme_) return false;
    // The pointer from load lives until respond returns, so a concurrent rewrite cannot free these
    // bytes.
    if (auto data = request->dataRequest()) data->respond(*data_.load());
    request->finishLoading();
    return true;
}

void HlsAssetMasterResourseLoader::leaveOutVariant(const std::string& uri) {
    rewrite([&](std::string_view text) { return HlsMasterLines::removingVariants(text, {uri}); });
}

bool HlsAssetMasterResourseLoader::leaveOutVariantBesideOthers(const std::string& uri) {
    const auto current = data_.load();
    const auto lines = HlsMasterLines::parse({reinterpret_cast<const char*>(current->data()), current->size()});
    const auto& variants = lines.variants();
    // Compares URIs, not counts: a master listing only a.m3u8, twice, has no other variant, so
    // nothing is removed.
    bool others = std::any_of(variants.begin(), variants.end(), [&](const auto& v) { return v.uri != uri; });
    if (!lines.variant(uri) || !others) return false;
    leaveOutVariant(uri);
    return true;
}

void HlsAssetMasterResourseLoader::chooseAudio(const std::string& name, const std::string& language) {
    rewrite([&](std::string_view text) { return HlsMasterLines::choosingAudio(text, name, language); });
}

void HlsAssetMasterResourseLoader::rewrite(const std::function<std::string(std::string_view)>& change) {
    // Load and store are separate steps, so two overlapping edits would lose one.
    const auto current = data_.load();
    const std::string changed = change({reinterpret_cast<const char*>(current->data()), current->size()});
    data_.store(std::make_shared<const std::vector<std::uint8_t>>(changed.begin(), changed.end()));
}

}  // namespace zuvo
