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

}  // namespace zuvo
