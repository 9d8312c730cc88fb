#pragma once

#include <string>

namespace zuvo {

/// One audio rendition of the content, as the listener chooses it.
struct PlayerAudioTrack {
    std::string id;
    std::string name;
    /// As the stream writes it ("en", "ru"); empty when not given.
    std::string language;
    bool isCurrent = false;

    friend bool operator==(const PlayerAudioTrack&, const PlayerAudioTrack&) = default;
};

}  // namespace zuvo
