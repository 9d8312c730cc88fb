/*
 * Turns the attributes of a rendition into an audio or subtitles value, or into nothing. Both
 * `parse` overloads wrap their container in a lookup and share `parseWith`, which ends in the two
 * factories.
 */
#include "Packages/M3U8Handler/Model/M3U8MediaType.h"

#include "Packages/M3U8Handler/Parser/M3U8Text.h"
#include "Packages/M3U8Handler/Parser/M3U8Values.h"

namespace zuvo {

// Group, language and name are all strings, so the compiler does not notice swapped arguments.
M3U8MediaType M3U8MediaType::audio(std::string groupID, std::string language, std::string name,
                                   bool autoselect, bool byDefault, std::string uri) {
    return M3U8MediaType(Audio{std::move(groupID), std::move(language), std::move(name), autoselect,
                               byDefault, std::move(uri)});
}

M3U8MediaType M3U8MediaType::subtitles(std::string groupID, std::string language,
                                       std::string name, bool autoselect, bool byDefault,
                                       bool forced, std::string uri) {
    return M3U8MediaType(Subtitles{std::move(groupID), std::move(language), std::move(name),
                                   autoselect, byDefault, forced, std::move(uri)});
}

template <class Lookup>
std::optional<M3U8MediaType> M3U8MediaType::parseWith(const Lookup& lookup) {
    const auto uri = lookup("URI");
    // A rendition without a URI is dropped, whatever its type.
    if (!uri) return std::nullopt;
    // Missing text becomes empty and a missing or unreadable flag false, so neither rejects the
    // rendition.
    auto text = [&](std::string_view key) { return std::string(lookup(key).value_or("")); };
    auto flag = [&](std::string_view key) { return m3u8values::boolean(lookup(key)).value_or(false); };
    const std::string_view type = lookup("TYPE").value_or("");
    if (m3u8text::equalsUppercased(type, "AUDIO")) {
        return audio(text("GROUP-ID"), text("LANGUAGE"), text("NAME"), flag("AUTOSELECT"),
                     flag("DEFAULT"), std::string(*uri));
    }
    // FORCED is read for subtitles alone.
    if (m3u8text::equalsUppercased(type, "SUBTITLES")) {
        return subtitles(text("GROUP-ID"), text("LANGUAGE"), text("NAME"), flag("AUTOSELECT"),
                         flag("DEFAULT"), flag("FORCED"), std::string(*uri));
    }
    // Any other type, such as VIDEO, and a missing one end here.
    return std::nullopt;
}

std::optional<M3U8MediaType> M3U8MediaType::parse(const M3U8Attributes& params) {
    return parseWith(m3u8values::lookupIn(params));
}

std::optional<M3U8MediaType> M3U8MediaType::parse(const M3U8AttributeList& params) {
    return parseWith(m3u8values::lookupIn(params));
}

}  // namespace zuvo
