#pragma once

#include <optional>
#include <string>
#include <variant>

#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"

namespace zuvo {

/// One EXT-X-MEDIA rendition: an audio track or a subtitle track.
class M3U8MediaType {
public:
    struct Audio {
        std::string groupID;
        std::string language;
        std::string name;
        bool autoselect = false;
        bool byDefault = false;
        std::string uri;
        friend bool operator==(const Audio&, const Audio&) = default;
    };
    struct Subtitles {
        std::string groupID;
        std::string language;
        std::string name;
        bool autoselect = false;
        bool byDefault = false;
        bool forced = false;
        std::string uri;
        friend bool operator==(const Subtitles&, const Subtitles&) = default;
    };

    static M3U8MediaType audio(std::string groupID, std::string language, std::string name,
                               bool autoselect, bool byDefault, std::string uri);
    static M3U8MediaType subtitles(std::string groupID, std::string language, std::string name,
                                   bool autoselect, bool byDefault, bool forced, std::string uri);

    /// None without URI, and for any TYPE but AUDIO and SUBTITLES (compared in upper case).
    static std::optional<M3U8MediaType> parse(const M3U8Attributes& params);
    static std::optional<M3U8MediaType> parse(const M3U8AttributeList& params);

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(storage_); }
    template <class Case>
    const Case& get() const { return std::get<Case>(storage_); }

    friend bool operator==(const M3U8MediaType&, const M3U8MediaType&) = default;

private:
    using Storage = std::variant<Audio, Subtitles>;
    explicit M3U8MediaType(Storage storage) : storage_(std::move(storage)) {}

    Storage storage_;
};

}  // namespace zuvo
