#pragma once

#include "Core/Url/Url.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zuvo {

/// What to play.
class ContentType : public TaggedUnion<ContentType> {
public:
    /// The form is picked from the URL.
    struct Auto {
        Url url;
    };
    /// An HLS master playlist; the flag asks the engine to reduce stalling.
    struct Hls {
        Url url;
        bool autoReduceStalling;
    };
    /// A DASH manifest (no engine plays it).
    struct Dash {
        Url url;
    };
    /// A single MP4 file; `loop` selects the looping engine.
    struct Mp4 {
        Url url;
        bool loop;
    };
    /// In-memory media (no engine plays it).
    struct Raw {
        std::vector<std::uint8_t> data;
    };

    static ContentType autoType(Url url) { return ContentType(Auto{std::move(url)}); }
    static ContentType hls(Url url, bool autoReduceStalling) { return ContentType(Hls{std::move(url), autoReduceStalling}); }
    static ContentType dash(Url url) { return ContentType(Dash{std::move(url)}); }
    static ContentType mp4(Url url, bool loop) { return ContentType(Mp4{std::move(url), loop}); }
    static ContentType raw(std::vector<std::uint8_t> data) { return ContentType(Raw{std::move(data)}); }

    /// The case with its payload, e.g. "mp4(url: http://host/a.mp4, loop: false)".
    std::string description() const;

private:
    template <class Case>
    explicit ContentType(Case c) : cases_(std::move(c)) {}

    static constexpr std::string_view caseNames[] = {"auto", "hls", "dash", "mp4", "raw"};
    friend TaggedUnion<ContentType>;

    std::variant<Auto, Hls, Dash, Mp4, Raw> cases_;
};

}  // namespace zuvo
