/*
 * Turns quality records into HLS assets that read either a playlist from its URL or a master from
 * memory. Assets of the second kind carry a substitute scheme that routes their requests to a
 * loader. A URL that cannot take the scheme is played as it is.
 */
#include "Packages/Tech/ZuvoHlsTech/Factory/HlsAssetFactory.h"

#include "Core/ZuvoFoundation/Extensions/UUID.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAsset.h"
#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"

namespace zuvo {

namespace {

std::shared_ptr<HlsAsset> plainAsset(const Url& url) {
    return HlsAsset::create(url, media::Asset::create(url, media::AssetContentType::hls), nullptr);
}

/// An asset that reads the master `data` from memory through the custom scheme, reporting `url`.
std::shared_ptr<HlsAsset> servedFromMemory(const Url& url, const std::vector<std::uint8_t>& data) {
    auto custom = url.withScheme(HlsAssetMasterResourseLoader::customScheme);
    if (!custom) return plainAsset(url);
    auto asset = media::Asset::create(*custom, media::AssetContentType::hls);
    // The loader compares schemes exactly, so it must get the one used for the asset URL and
    // setDelegate, or it would decline the requests.
    auto loader = std::make_shared<HlsAssetMasterResourseLoader>(data, HlsAssetMasterResourseLoader::customScheme);
    asset->resourceLoader()->setDelegate(loader, HlsAssetMasterResourseLoader::customScheme);
    return HlsAsset::create(url, std::move(asset), std::move(loader));
}

}  // namespace

std::shared_ptr<HlsAsset> HlsAssetFactory::asset(const HlsQualityRecord::RecordType& type) {
    using Auto = HlsQualityRecord::RecordType::Auto;
    using Playlist = HlsQualityRecord::RecordType::Playlist;
    if (type.is<Auto>()) return servedFromMemory(type.url(), type.get<Auto>()->data);
    // Anything but Auto is taken as a Playlist and dereferenced unchecked, so another record kind
    // needs its own branch above.
    const auto& playlist = *type.get<Playlist>();
    // The content loader leaves this empty when, for instance, the variant's own master exceeds
    // the remaining byte budget.
    if (playlist.master.empty()) return plainAsset(playlist.url);
    return servedFromMemory(playlist.url, playlist.master);
}

std::vector<HlsTechQualityPtr> HlsAssetFactory::create(const std::vector<HlsQualityRecord>& records) {
    std::vector<HlsTechQualityPtr> qualities;
    qualities.reserve(records.size());
    for (const auto& record : records) {
        qualities.push_back(
            std::make_shared<HlsTechQuality>(makeUUIDString(), record.resolution, record.bandwidth, asset(record.type)));
    }
    return qualities;
}

}  // namespace zuvo
