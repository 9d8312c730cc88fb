#pragma once

#include "Internal/PlaybackSession/PlaybackSession.h"
#include "Packages/Player/ContentType.h"
#include "Packages/Player/PlayerTimeouts.h"
#include "Packages/ZuvoPlayerFactory/ContentPlayerFactory.h"

namespace zuvo {

/// Plays one piece of content: asks the factory for a content player when started and relays
/// what it reports to the delegate. When the session goes, its content
/// player goes with it: the video layer leaves the player's layer and the engine is stopped,
/// so nothing of a replaced session keeps decoding, sounding or showing. Main queue only.
class ZuvoPlaybackSession final : public PlaybackSession,
                                  public ContentPlayerDelegate,
                                  public std::enable_shared_from_this<ZuvoPlaybackSession> {
public:
    /// `factory` makes the content player (the kit's engines: `ZuvoPlayerFactory::contentPlayer`).
    static std::shared_ptr<ZuvoPlaybackSession> create(ContentType content, PlayerTimeouts timeouts,
                                                       ContentPlayerFactory factory);
    ZuvoPlaybackSession(ContentType content, PlayerTimeouts timeouts, ContentPlayerFactory factory);
    ~ZuvoPlaybackSession() override;

    const ContentType& content() const { return content_; }
    const PlayerTimeouts& timeouts() const { return timeouts_; }

    std::shared_ptr<PlaybackSessionDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PlaybackSessionDelegate> delegate) override { delegate_ = std::move(delegate); }
    const std::shared_ptr<ContentPlayer>& contentPlayer() const override { return contentPlayer_; }
    void start(double position, bool autoplay, const std::optional<PlayerPreferredQuality>& quality) override;

    // ContentPlayerDelegate
    void requireSwitchContent(ContentPlayer& from) override;
    void didChangeState(const PlayerState& state, const std::optional<PlaybackSnapshot>& ready,
                        ContentPlayer& from) override;
    void didChangeTime(double time, ContentPlayer& from) override;
    void didChangeVolume(float volume, ContentPlayer& from) override;
    void didChangeQuality(const ContentQuality& quality, ContentPlayer& from) override;
    void didChangeQualities(const std::vector<ContentQuality>& qualities, ContentPlayer& from) override;

private:
    void switchToContent(double position, bool autostart, const std::optional<PlayerPreferredQuality>& quality);
    void adopt(std::shared_ptr<ContentPlayer> player);
    static PlayerError playerError(const ContentPlayerFactoryError& error);

    ContentType content_;
    PlayerTimeouts timeouts_;
    std::weak_ptr<PlaybackSessionDelegate> delegate_;
    std::shared_ptr<ContentPlayer> contentPlayer_;
    ContentPlayerFactory factory_;
};

}  // namespace zuvo
