#pragma once

#include "Platform/UI/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace zuvo::ui {

/// A font family, weight, style and size in points.
class Font {
public:
    /// Weights on the usual 100...900 scale.
    enum Weight { thin = 100, light = 300, regular = 400, medium = 500, semibold = 600, bold = 700, black = 900 };

    /// A font by family name ("Roboto") or by face name ("Roboto-Medium", "Roboto-BoldItalic");
    /// absent when no installed family has that name.
    static std::optional<Font> named(std::string_view name, Length size);
    /// The system's sans-serif face.
    static Font systemFont(Length size, Weight weight = regular);
    static Font boldSystemFont(Length size) { return systemFont(size, bold); }
    static bool familyExists(std::string_view family);

    const std::string& familyName() const { return family_; }
    Length pointSize() const { return size_; }
    Weight weight() const { return weight_; }
    bool isItalic() const { return italic_; }
    Font withSize(Length size) const;

    /// A Pango font description string for this font.
    std::string pangoDescription() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font(std::string family, Length size, Weight weight, bool italic)
        : family_(std::move(family)), size_(size), weight_(weight), italic_(italic) {}

    std::string family_;
    Length size_;
    Weight weight_;
    bool italic_;
};

}  // namespace zuvo::ui
