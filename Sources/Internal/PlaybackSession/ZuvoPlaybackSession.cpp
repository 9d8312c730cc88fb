/*
 * Obtains a content player from the injected factory on start, keeps it, and forwards its reports
 * to a weakly held delegate. A factory failure reaches that delegate as an error state instead,
 * and no player is stored, so a later start asks the factory again. Each report locks the delegate
 * just for its own call and is dropped once the delegate is gone.
 */
#include "Internal/PlaybackSession/ZuvoPlaybackSession.h"

namespace zuvo {

std::shared_ptr<ZuvoPlaybackSession> ZuvoPlaybackSession::create(ContentType content, PlayerTimeouts timeouts,
                                                                 ContentPlayerFactory factory) {
    return std::make_shared<ZuvoPlaybackSession>(std::move(content), timeouts, std::move(factory));
}

ZuvoPlaybackSession::ZuvoPlaybackSession(ContentType content, PlayerTimeouts timeouts, ContentPlayerFactory factory)
    : content_(std::move(content)), timeouts_(timeouts), factory_(std::move(factory)) {}

ZuvoPlaybackSession::~ZuvoPlaybackSession() {
    // Null when the session was never started or the factory failed.
    if (!contentPlayer_) return;
    contentPlayer_->layer()->removeFromSuperlayer();
    contentPlayer_->stop();
}

void ZuvoPlaybackSession::start(double position, bool autoplay, const std::optional<PlayerPreferredQuality>& quality) {
    switchToContent(position, autoplay, quality);
}

void ZuvoPlaybackSession::switchToContent(double position, bool autostart,
                                          const std::optional<PlayerPreferredQuality>& quality) {
    // This guard keeps the first player: without it a second start would overwrite the pointer
    // without detaching the old layer or stopping the engine.
    if (contentPlayer_) return;
    auto made = factory_(content_, timeouts_, position, autostart, quality);
    if (auto* error = made.errorIf()) {
        if (auto target = delegate()) target->didChangeState(PlayerState::error(playerError(*error)), std::nullopt);
        return;
    }
    adopt(std::move(made).value());
}

void ZuvoPlaybackSession::adopt(std::shared_ptr<ContentPlayer> player) {
    // Needs the session to be owned by a shared_ptr, as create() arranges; otherwise this weak
    // pointer is empty.
    player->delegate = weak_from_this();
    // Stored before the announcement, so a delegate that reads contentPlayer() inside
    // didChangeLayer() finds the new player.
    contentPlayer_ = std::move(player);
    if (auto target = delegate()) target->didChangeLayer();
}

PlayerError ZuvoPlaybackSession::playerError(const ContentPlayerFactoryError& error) {
    if (auto* unsupported = error.get<ContentPlayerFactoryError::Unsupported>()) {
        return PlayerError::unsupported(unsupported->urlPath);
    }
    // Whatever is not Unsupported is dereferenced as Unrecognized, so a further kind of error
    // needs its own branch before this line.
    return PlayerError::unrecognized(error.get<ContentPlayerFactoryError::Unrecognized>()->type);
}

void ZuvoPlaybackSession::requireSwitchContent(ContentPlayer&) { switchToContent(0, true, std::nullopt); }

void ZuvoPlaybackSession::didChangeState(const PlayerState& state, const std::optional<PlaybackSnapshot>& ready,
                                         ContentPlayer&) {
    if (auto target = delegate()) target->didChangeState(state, ready);
}

void ZuvoPlaybackSession::didChangeTime(double time, ContentPlayer&) {
    if (auto target = delegate()) target->didChangeTime(time);
}

void ZuvoPlaybackSession::didChangeVolume(float volume, ContentPlayer&) {
    if (auto target = delegate()) target->didChangeVolume(volume);
}

void ZuvoPlaybackSession::didChangeQuality(const ContentQuality& quality, ContentPlayer&) {
    if (auto target = delegate()) target->didChangeQuality(quality);
}

void ZuvoPlaybackSession::didChangeQualities(const std::vector<ContentQuality>& qualities, ContentPlayer&) {
    if (auto target = delegate()) target->didChangeQualities(qualities);
}

}  // namespace zuvo
