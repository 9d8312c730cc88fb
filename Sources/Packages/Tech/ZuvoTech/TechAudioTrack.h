#pragma once

#include <string>

namespace zuvo {

/// One audio rendition a stream offers, as a listener chooses it: by its name and language.
struct TechAudioTrack {
    /// Stable for the item: the language and the name.
    std::string id;
    std::string name;
    /// As the stream writes it ("en", "ru"); empty when not given.
    std::string language;
    /// The rendition playing now.
    bool isCurrent = false;

    friend bool operator==(const TechAudioTrack&, const TechAudioTrack&) = default;
};

/// How an engine took a request for another audio track.
enum class TechAudioSwitch {
    /// No such track is offered; nothing changed.
    notOffered,
    /// The sound changed in place; the picture and the position go on.
    inPlace,
    /// The quality is being reloaded with the new track (`loading`, then `ready`).
    reloading,
};

}  // namespace zuvo
