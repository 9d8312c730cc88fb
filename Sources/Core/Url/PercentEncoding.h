#pragma once

#include <string>
#include <string_view>

namespace zuvo::url {

/// Character classes of the generic URL syntax that the URL type needs.
enum class CharacterSet {
    /// What a path may hold unescaped, "/" included.
    path,
    /// What one path segment may hold unescaped: letters, digits and "-", ".", "_", "~".
    pathSegment,
    /// What a query item's name or value may hold unescaped ("&", "=", "+" and "#" are escaped).
    queryItem,
};

/// Escapes every byte outside `allowed` as "%XX" (upper-case hex), "%" itself included.
std::string percentEncode(std::string_view text, CharacterSet allowed);

/// `text` as one path segment: escaped outside `CharacterSet::pathSegment`, and a segment of
/// dots alone ("." or "..") escaped whole, so that it never climbs the path.
std::string percentEncodePathSegment(std::string_view text);

/// Replaces every valid "%XX" escape by its byte; anything else is kept as it is.
std::string percentDecode(std::string_view text);

/// True for the characters that may appear anywhere in a URL outside the host's brackets.
bool isUrlCharacter(char c);

/// True when every "%" in `text` starts a two-hex-digit escape.
bool hasValidEscapes(std::string_view text);

}  // namespace zuvo::url
