#include "Packages/ZuvoPlayerFactory/ZuvoPlayerFactory.h"

#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "Packages/ZuvoPlayerFactory/ContentTypeFromUrl.h"

namespace zuvo {

namespace {

ContentPlayerResult wrap(std::shared_ptr<Tech> tech, std::shared_ptr<ui::Layer> layer, double from, bool autostart) {
    return ContentPlayerResult::success(
        ContentPlayer::create(std::move(tech), std::move(layer), ContentPlayer::Autoplay{from, autostart}));
}

ContentPlayerResult hls(const ContentType::Hls& content, const PlayerTimeouts& timeouts, double from, bool autostart,
                        const std::optional<PlayerPreferredQuality>& quality) {
    auto tech = ZuvoHlsTech::create();
    tech->load(content.url, content.autoReduceStalling, timeouts, quality);
    auto layer = tech->layer();
    return wrap(std::move(tech), std::move(layer), from, autostart);
}

template <class Engine>
ContentPlayerResult file(const Url& url, double from, bool autostart) {
    auto tech = Engine::create();
    tech->load(url);
    auto layer = tech->layer();
    return wrap(std::move(tech), std::move(layer), from, autostart);
}

}  // namespace

ContentPlayerResult ZuvoPlayerFactory::contentPlayer(const ContentType& with, const PlayerTimeouts& playerTimeouts,
                                                     double from, bool autostart,
                                                     const std::optional<PlayerPreferredQuality>& quality) {
    if (auto* automatic = with.get<ContentType::Auto>()) {
        auto picked = contentType(automatic->url);
        if (!picked) return ContentPlayerResult::failure(ContentPlayerFactoryError::unsupported(automatic->url.absoluteString()));
        return contentPlayer(*picked, playerTimeouts, from, autostart, quality);
    }
    if (auto* stream = with.get<ContentType::Hls>()) return hls(*stream, playerTimeouts, from, autostart, quality);
    if (auto* mp4 = with.get<ContentType::Mp4>()) {
        return mp4->loop ? file<ZuvoMP4LoopTech>(mp4->url, from, autostart) : file<ZuvoMP4Tech>(mp4->url, from, autostart);
    }
    return ContentPlayerResult::failure(ContentPlayerFactoryError::unrecognized(with));
}

}  // namespace zuvo
