#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace zuvo {

/// What the kit's tagged unions share. A union is a class over a `std::variant` of nested case
/// structs, each case naming itself in `static constexpr std::string_view caseName`:
///
///     class TechState : public TaggedUnion<TechState> {
///     public:
///         struct Seeking { static constexpr std::string_view caseName = "seeking"; double time; };
///         ...
///     private:
///         friend TaggedUnion<TechState>;
///         std::variant<Loading, Ready, Seeking, ...> cases_;
///     };
///
/// The variant lives in the union itself, since its nested cases cannot be named before it is
/// complete; this base reads it as `cases_`.
template <class Union>
class TaggedUnion {
public:
    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(cases());
    }
    /// The payload when the union holds `Case`, else null.
    template <class Case>
    const Case* get() const {
        return std::get_if<Case>(&cases());
    }
    /// The payload to change or move out of, when the union holds `Case`; else null.
    template <class Case>
    Case* get() {
        return std::get_if<Case>(&static_cast<Union&>(*this).cases_);
    }
    /// The case's position in the variant, in declaration order.
    std::size_t caseIndex() const { return cases().index(); }
    /// The name of the case held ("ready", "assetStatus", ...).
    std::string caseName() const {
        return std::visit([](const auto& held) { return std::string(held.caseName); }, cases());
    }

    friend bool operator==(const TaggedUnion&, const TaggedUnion&) = default;

protected:
    const auto& cases() const { return static_cast<const Union&>(*this).cases_; }
};

}  // namespace zuvo
