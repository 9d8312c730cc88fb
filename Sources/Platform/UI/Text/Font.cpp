/*
 * Turns font names into family, weight and slant, checked against the families Pango reports, and
 * writes a font back out as a Pango description string. A name is tried as a family first and only
 * then split into family and style suffix.
 */
#include "Platform/UI/Text/Font.h"

#include "Platform/UI/Text/TextLayout.h"

#include <mutex>
#include <set>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo::ui {
namespace {

struct Style {
    const char* suffix;
    Font::Weight weight;
    bool italic;
};
// Suffixes are compared whole, so "BoldItalic" cannot be taken for "Bold" and the order of entries
// does not matter.
constexpr Style kStyles[] = {
    {"ThinItalic", Font::thin, true},     {"Thin", Font::thin, false},
    {"LightItalic", Font::light, true},   {"Light", Font::light, false},
    {"MediumItalic", Font::medium, true}, {"Medium", Font::medium, false},
    {"SemiboldItalic", Font::semibold, true}, {"Semibold", Font::semibold, false},
    {"BoldItalic", Font::bold, true},     {"Bold", Font::bold, false},
    {"BlackItalic", Font::black, true},   {"Black", Font::black, false},
    {"Italic", Font::regular, true},      {"Regular", Font::regular, false},
};

}  // namespace

bool Font::familyExists(std::string_view family) {
    static std::once_flag once;
    static std::set<std::string> families;
    // The families are listed once per process, in lower case for lookups that ignore case; fonts
    // installed later are not seen.
    std::call_once(once, [] {
        for (const auto& name : text::installedFamilies()) families.insert(zuvo::asciiLowercased(name));
    });
    return families.count(zuvo::asciiLowercased(family)) > 0;
}

std::optional<Font> Font::named(std::string_view name, Length size) {
    // The whole name goes first, so a family whose own name contains a dash is found before any
    // splitting.
    if (familyExists(name)) return Font(std::string(name), size, regular, false);
    // The last dash separates the style: "Roboto-BoldItalic" gives "Roboto" and "BoldItalic". An
    // unknown style yields no font, even if the family exists.
    auto dash = name.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::string_view family = name.substr(0, dash), style = name.substr(dash + 1);
    if (!familyExists(family)) return std::nullopt;
    for (const auto& s : kStyles)
        if (zuvo::equalsIgnoringAsciiCase(style, s.suffix)) return Font(std::string(family), size, s.weight, s.italic);
    return std::nullopt;
}

Font Font::systemFont(Length size, Weight weight) { return Font("sans-serif", size, weight, false); }

Font Font::withSize(Length size) const { return Font(family_, size, weight_, italic_); }

std::string Font::pangoDescription() const {
    // The comma ends the family name, so a family ending in a word like "Light" is not read as a
    // weight.
    std::string d = family_ + ",";
    if (italic_) d += " Italic";
    switch (weight_) {
    case thin: d += " Thin"; break;
    case light: d += " Light"; break;
    case medium: d += " Medium"; break;
    case semibold: d += " Semi-Bold"; break;
    case bold: d += " Bold"; break;
    case black: d += " Heavy"; break;
    case regular: break;
    }
    // Sizes are in points with the context at 72 dpi, so a point is a pixel of user space.
    d += " " + std::to_string(size_) + "px";
    return d;
}

}  // namespace zuvo::ui
