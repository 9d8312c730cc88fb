#pragma once

namespace zuvo::ui {

enum class UserInterfaceSizeClass { unspecified, compact, regular };

/// The environment traits a view lays itself out for.
struct TraitCollection {
    UserInterfaceSizeClass horizontalSizeClass = UserInterfaceSizeClass::unspecified;
    UserInterfaceSizeClass verticalSizeClass = UserInterfaceSizeClass::unspecified;

    friend bool operator==(const TraitCollection&, const TraitCollection&) = default;
};

}  // namespace zuvo::ui
