/*
 * Turns the component and kind of an engine error into text, by using the enum value as an index
 * into a table and upper-casing the result for log arguments.
 */
#include "Packages/Tech/ZuvoHlsTech/Model/ZuvoHlsTechErrorInfo.h"

#include <algorithm>
#include <cctype>

namespace zuvo {

namespace {

std::string upper(std::string text) {
    // Taking unsigned char matters: std::toupper is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

}  // namespace

std::string ZuvoHlsTechErrorInfo::text(Component component) {
    // Must keep the order of the enumerators, which index it.
    static const char* const texts[] = {"player", "avplayer", "avplayerItem", "playlist", "track", "chunk"};
    return texts[static_cast<int>(component)];
}

std::string ZuvoHlsTechErrorInfo::text(Kind kind) {
    static const char* const texts[] = {"http", "parsing", "timeout", "prepare", "exception"};
    return texts[static_cast<int>(kind)];
}

std::string ZuvoHlsTechErrorInfo::argument(Component component) { return upper(text(component)); }

std::string ZuvoHlsTechErrorInfo::argument(Kind kind) { return upper(text(kind)); }

}  // namespace zuvo
