/*
 * Chooses an engine for a content type, starts its load and pairs it with its layer, then wraps
 * the pair in a content player. `contentPlayer` goes through `engine`, which resolves `auto`
 * content to a concrete type and hands over to a helper that creates and loads the engine.
 * Failures come back as results, before an engine has been created.
 */
#include "Packages/ZuvoPlayerFactory/ZuvoPlayerFactory.h"

#include "Packages/Tech/ZuvoHlsTech/ZuvoHlsTech.h"
#include "Packages/Tech/ZuvoMP4LoopTech/ZuvoMP4LoopTech.h"
#include "Packages/Tech/ZuvoMP4Tech/ZuvoMP4Tech.h"
#include "Packages/ZuvoPlayerFactory/ContentTypeFromUrl.h"

namespace zuvo {

namespace {

using Engine = ZuvoPlayerFactory::Engine;
using EngineResult = ZuvoPlayerFactory::EngineResult;

template <class Made>
EngineResult started(std::shared_ptr<Made> tech) {
    // Read before `tech` is moved into the result, since the move leaves the pointer null.
    auto layer = tech->layer();
    return EngineResult::success(Engine{std::move(tech), std::move(layer)});
}

EngineResult hls(const ContentType::Hls& content, const PlayerTimeouts& timeouts,
                 const std::optional<PlayerPreferredQuality>& quality) {
    auto tech = ZuvoHlsTech::create();
    tech->load(content.url, content.autoReduceStalling, timeouts, quality);
    return started(std::move(tech));
}

template <class Made>
EngineResult file(const Url& url) {
    auto tech = Made::create();
    tech->load(url);
    return started(std::move(tech));
}

}  // namespace

ContentPlayerResult ZuvoPlayerFactory::contentPlayer(const ContentType& with, const PlayerTimeouts& playerTimeouts,
                                                     double from, bool autostart,
                                                     const std::optional<PlayerPreferredQuality>& quality) {
    auto made = engine(with, playerTimeouts, quality);
    if (auto* error = made.errorIf()) return ContentPlayerResult::failure(*error);
    const auto& [tech, layer] = made.value();
    // The autoplay is passed even when `autostart` is false, because it also carries the start
    // position `from`.
    return ContentPlayerResult::success(ContentPlayer::create(tech, layer, ContentPlayer::Autoplay{from, autostart}));
}

ZuvoPlayerFactory::EngineResult ZuvoPlayerFactory::engine(const ContentType& with, const PlayerTimeouts& playerTimeouts,
                                                          const std::optional<PlayerPreferredQuality>& quality) {
    if (auto* automatic = with.get<ContentType::Auto>()) {
        auto picked = contentType(automatic->url);
        if (!picked) return EngineResult::failure(ContentPlayerFactoryError::unsupported(automatic->url.absoluteString()));
        // The picked type runs through the same choice again, which ends only if `contentType`
        // gives a concrete type and not `Auto`.
        return engine(*picked, playerTimeouts, quality);
    }
    if (auto* stream = with.get<ContentType::Hls>()) return hls(*stream, playerTimeouts, quality);
    if (auto* mp4 = with.get<ContentType::Mp4>()) {
        return mp4->loop ? file<ZuvoMP4LoopTech>(mp4->url) : file<ZuvoMP4Tech>(mp4->url);
    }
    // Reached by whatever type no branch above matched, so a new content type fails here until it
    // gets its own branch.
    return EngineResult::failure(ContentPlayerFactoryError::unrecognized(with));
}

}  // namespace zuvo
