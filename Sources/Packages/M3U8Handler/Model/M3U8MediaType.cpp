/*
 * Turns the attributes of a rendition tag into an audio or subtitle value. Both `parse` overloads
 * first fill one `RenditionAttributes` with views, by lookup for a dictionary or in a single pass
 * for a list, and `renditionFrom` then decides the case and copies the texts. The views are used
 * only within that call, so the source must stay unchanged just until `parse` returns.
 */
#include "Packages/M3U8Handler/Model/M3U8MediaType.h"

#include "Packages/M3U8Handler/Parser/M3U8Text.h"
#include "Packages/M3U8Handler/Parser/M3U8Values.h"

namespace zuvo {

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

namespace {

// The attributes a rendition reads; a later pair of the same name replaces an earlier one.
struct RenditionAttributes {
    // Unset means the attribute was absent, which differs from present but empty.
    std::optional<std::string_view> uri, type, groupId, language, name, autoselect, byDefault, forced;

    template <class Lookup>
    static RenditionAttributes lookedUp(const Lookup& lookup) {
        // Positional, so the order must match the declaration above; all fields have one type, and
        // a swap would still compile.
        return {lookup("URI"),      lookup("TYPE"),       lookup("GROUP-ID"), lookup("LANGUAGE"),
                lookup("NAME"),     lookup("AUTOSELECT"), lookup("DEFAULT"),  lookup("FORCED")};
    }

    // One pass over the pairs, instead of a search of the list per name.
    static RenditionAttributes collected(const M3U8AttributeList& list) {
        RenditionAttributes found;
        for (const auto& [name, value] : list.attributes()) {
            // Names without a slot are skipped. Overwriting gives the last pair the win:
            // NAME="a",NAME="b" ends as b.
            if (auto* slot = found.slotFor(name)) *slot = value;
        }
        return found;
    }

    std::optional<std::string_view>* slotFor(std::string_view name) {
        // The length picks at most two candidates, so most foreign names cost no text comparison.
        // LANGUAGE has 8 characters and is tried after GROUP-ID. A new attribute must go under its
        // exact length, and names match case-sensitively.
        switch (name.size()) {
        case 3: return name == "URI" ? &uri : nullptr;
        case 4: return name == "TYPE" ? &type : name == "NAME" ? &this->name : nullptr;
        case 6: return name == "FORCED" ? &forced : nullptr;
        case 7: return name == "DEFAULT" ? &byDefault : nullptr;
        case 8: return name == "GROUP-ID" ? &groupId : name == "LANGUAGE" ? &language : nullptr;
        case 10: return name == "AUTOSELECT" ? &autoselect : nullptr;
        default: return nullptr;
        }
    }
};

std::optional<M3U8MediaType> renditionFrom(const RenditionAttributes& found) {
    // Only a missing URI is refused; an empty one passes and gives an empty `uri`.
    if (!found.uri) return std::nullopt;
    const auto text = [](std::optional<std::string_view> value) { return std::string(value.value_or("")); };
    // An absent flag, or one that does not read as a boolean, counts as false.
    const auto flag = [](std::optional<std::string_view> value) { return m3u8values::boolean(value).value_or(false); };
    const std::string_view type = found.type.value_or("");
    // TYPE=audio,URI="a.m3u8" gives an audio rendition with empty group, language and name and
    // both flags false. FORCED is not passed on here.
    if (m3u8text::equalsUppercased(type, "AUDIO")) {
        return M3U8MediaType::audio(text(found.groupId), text(found.language), text(found.name), flag(found.autoselect),
                                    flag(found.byDefault), std::string(*found.uri));
    }
    if (m3u8text::equalsUppercased(type, "SUBTITLES")) {
        return M3U8MediaType::subtitles(text(found.groupId), text(found.language), text(found.name),
                                        flag(found.autoselect), flag(found.byDefault), flag(found.forced),
                                        std::string(*found.uri));
    }
    // Reached also when TYPE is missing, since it was replaced by the empty text.
    return std::nullopt;
}

}  // namespace

std::optional<M3U8MediaType> M3U8MediaType::parse(const M3U8Attributes& params) {
    return renditionFrom(RenditionAttributes::lookedUp(m3u8values::lookupIn(params)));
}

std::optional<M3U8MediaType> M3U8MediaType::parse(const M3U8AttributeList& params) {
    return renditionFrom(RenditionAttributes::collected(params));
}

}  // namespace zuvo
