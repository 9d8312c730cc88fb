#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"

#include "Packages/Tech/ZuvoHlsTech/Asset/HlsAssetMasterResourseLoader.h"

#include <string>

namespace zuvo {

void ZuvoHlsTech::handleFailedRequest(const HlsTechQualityPtr& quality, const media::PlayerItem::FailedRequest& failed) {
    if (!quality || !quality->isAutomatic() || core_.state.isError()) return;
    auto master = masterOf(quality);
    if (!master || !master->leaveOutVariantBesideOthers(failed.uri)) return;
    logger().warning("ZuvoTech.hls.variant.leftOut", {failed.uri, std::to_string(failed.status)});
    reloadAtPosition(quality);
}

void ZuvoHlsTech::reloadAtPosition(const HlsTechQualityPtr& quality) {
    // While the quality still loads, the delegate's start position stands.
    if (!core_.state.is<TechState::Loading>()) {
        if (auto delegate = this->delegate()) delegate->willReloadQuality();
    }
    // The item being replaced plays the same quality: its readiness is not the reload's.
    reloadedItem_ = core_.player->currentItem();
    core_.player->pause();
    onMainQueue([quality](ZuvoHlsTech& self) { self.switchQuality(quality); });
}

}  // namespace zuvo
