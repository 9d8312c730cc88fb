/*
 * Turns content loader records into qualities, each wrapping an asset built for its record type. A
 * variant gets a plain asset on its own URL, while the automatic record gets an asset whose
 * requests are answered from memory.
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

}  // namespace

std::shared_ptr<HlsAsset> HlsAssetFactory::asset(const HlsQualityRecord::RecordType& type) {
    using Auto = HlsQualityRecord::RecordType::Auto;
    if (!type.is<Auto>()) return plainAsset(type.url());
    const auto& record = type.get<Auto>();
    auto custom = record.url.withScheme(HlsAssetMasterResourseLoader::customScheme);
    // Without a custom URL the loader would not be asked, so the master's own URL is played
    // directly.
    if (!custom) return plainAsset(record.url);
    auto asset = media::Asset::create(*custom, media::AssetContentType::hls);
    auto loader = std::make_shared<HlsAssetMasterResourseLoader>(record.data, HlsAssetMasterResourseLoader::customScheme);
    // The scheme registered here, the one in the asset URL and the one the loader compares must be
    // identical, or the loader turns the request down.
    asset->resourceLoader()->setDelegate(loader, HlsAssetMasterResourseLoader::customScheme);
    return HlsAsset::create(record.url, std::move(asset), std::move(loader));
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
