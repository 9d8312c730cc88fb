/*
 * Models a rendition as a variant of two structs that own their texts, so a value stays usable
 * after the parsed line is gone. It is made either directly through `audio` and `subtitles` or
 * from attributes through `parse`, which calls those same factories.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

namespace zuvo {

/// One EXT-X-MEDIA rendition: an audio track or a subtitle track.
class M3U8MediaType : public TaggedUnion<M3U8MediaType> {
public:
    // Field order matters: the factory fills the struct by position, and neighbouring strings
    // could be swapped unnoticed.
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
        // The one field that audio lacks.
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
    // Gives the last of repeated names the say, as the list's own `value` does.
    static std::optional<M3U8MediaType> parse(const M3U8AttributeList& params);

    // The case counts too: audio never equals subtitles, even with identical texts.
    friend bool operator==(const M3U8MediaType& a, const M3U8MediaType& b) { return a.cases_ == b.cases_; }

private:
    using Storage = std::variant<Audio, Subtitles>;
    explicit M3U8MediaType(Storage storage) : cases_(std::move(storage)) {}

    // Same order as the alternatives of `Storage`, and to be kept so.
    static constexpr std::string_view caseNames[] = {"audio", "subtitles"};
    friend TaggedUnion<M3U8MediaType>;

    Storage cases_;
};

}  // namespace zuvo
