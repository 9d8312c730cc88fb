#include "Public/PlayerView/AudioOnlyPlaceholder.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"

#include <algorithm>

namespace zuvo {
namespace {

const media::PlayerLayer* findPlayerLayer(const ui::Layer& layer) {
    if (const auto* player = dynamic_cast<const media::PlayerLayer*>(&layer)) return player;
    for (const auto& sublayer : layer.sublayers())
        if (const auto* found = findPlayerLayer(*sublayer)) return found;
    return nullptr;
}

/// One successful load tells every key that did not fail, whichever keys the engine asked for.
bool tracksKnown(const media::Asset& asset) {
    using media::KeyValueStatus;
    const auto tracks = asset.statusOfValue(media::Asset::keyTracks).status;
    if (tracks == KeyValueStatus::failed || tracks == KeyValueStatus::cancelled) return false;
    return tracks == KeyValueStatus::loaded || asset.statusOfValue(media::Asset::keyPlayable).status == KeyValueStatus::loaded;
}

}  // namespace

std::shared_ptr<AudioOnlyPlaceholder> AudioOnlyPlaceholder::create() { return std::make_shared<AudioOnlyPlaceholder>(); }

AudioOnlyPlaceholder::AudioOnlyPlaceholder() {
    setContentMode(ui::ContentMode::center);
    setAlpha(0.85);
    setUserInteractionEnabled(false);
    setHidden(true);
}

bool AudioOnlyPlaceholder::isAudioOnly(const ui::Layer& tree) {
    const auto* layer = findPlayerLayer(tree);
    const auto player = layer ? layer->player() : nullptr;
    const auto item = player ? player->currentItem() : nullptr;
    const auto asset = item ? item->asset() : nullptr;
    if (!asset || !tracksKnown(*asset)) return false;
    return asset->tracks(media::MediaType::video).empty() && !asset->tracks(media::MediaType::audio).empty();
}

ui::Rect AudioOnlyPlaceholder::frameIn(const ui::Rect& bounds) {
    const double middle = std::max(iconWidth / 2, bounds.height() / 2 - iconWidth);
    return {bounds.midX() - iconWidth / 2, bounds.minY() + middle - iconWidth / 2, iconWidth, iconWidth};
}

void AudioOnlyPlaceholder::update(const ui::Layer& tree) {
    const bool show = isAudioOnly(tree);
    // Loaded when first shown, not when the player view is made: reading an SVG file starts
    // GIO, whose module scan must not run while GStreamer starts on another thread; a read
    // that failed is tried again at the next update.
    if (show && !image())
        if (auto icon = ui::Image::named("sound-3")) setImage(icon->resizedToWidth(iconWidth));
    if (isHidden() == !show) return;
    setHidden(!show);
}

}  // namespace zuvo
