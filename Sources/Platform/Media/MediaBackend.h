#pragma once

#include <memory>
#include <string>

namespace zuvo::media {

class Asset;
class AssetBackend;
class AudioSession;
class PictureInPictureHost;
class PlayerBackend;
class PlayerBackendDelegate;
class VideoOutput;

/// Where the media layer's work is done: GStreamer (the default), or the simulated backend
/// that tests install. Objects take the backend installed when they are made.
class MediaBackend {
public:
    virtual ~MediaBackend();

    /// Installs `backend` for the objects made from now on; null returns to the default.
    static void install(std::shared_ptr<MediaBackend> backend);
    /// The installed backend; the GStreamer backend when none was installed.
    static std::shared_ptr<MediaBackend> current();

    virtual std::string name() const = 0;
    virtual std::unique_ptr<AssetBackend> makeAssetBackend(const std::shared_ptr<Asset>& asset) = 0;
    /// `delegate` outlives the backend's use of it: the player calls `detach()` before it goes.
    virtual std::shared_ptr<PlayerBackend> makePlayerBackend(PlayerBackendDelegate& delegate,
                                                             std::shared_ptr<VideoOutput> output) = 0;

    /// The backend's one audio session.
    virtual std::shared_ptr<AudioSession> audioSession();

    /// Whether the players made from now on play sound (the default). Without it they neither
    /// select nor decode audio: a host with no use for sound, or a measurement of the picture
    /// alone, turns it off. Any thread.
    static bool playsAudio();
    static void setPlaysAudio(bool plays);

    /// The host's floating window; null (the default) means picture in picture is unsupported.
    std::shared_ptr<PictureInPictureHost> pictureInPictureHost() const { return pipHost_; }
    void setPictureInPictureHost(std::shared_ptr<PictureInPictureHost> host) { pipHost_ = std::move(host); }

private:
    std::shared_ptr<AudioSession> audioSession_;
    std::shared_ptr<PictureInPictureHost> pipHost_;
};

/// The backend that really plays, through GStreamer; the default when none is installed.
std::shared_ptr<MediaBackend> makeGstMediaBackend();

}  // namespace zuvo::media
