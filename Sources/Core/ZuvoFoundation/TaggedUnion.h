#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace zuvo {

/// What the kit's tagged unions share. A union is a class over a `std::variant` of nested case
/// structs, with the cases' names in the variant's order:
///
///     class TechState : public TaggedUnion<TechState> {
///     public:
///         struct Seeking { double time; };
///         ...
///     private:
///         static constexpr std::string_view caseNames[] = {"loading", "ready", "seeking", ...};
///         friend TaggedUnion<TechState>;
///         std::variant<Loading, Ready, Seeking, ...> cases_;
///     };
///
/// The variant lives in the union itself, since its nested cases cannot be named before it is
/// complete; this base reads it as `cases_` and the names as `caseNames`. Equality is each
/// union's own (many compare less than the whole payload): the base offers none, so that a union
/// without one cannot be compared by accident.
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
        using Cases = std::remove_cvref_t<decltype(cases())>;
        static_assert(std::size(Union::caseNames) == std::variant_size_v<Cases>, "one name per case");
        return std::string(Union::caseNames[caseIndex()]);
    }

protected:
    const auto& cases() const { return static_cast<const Union&>(*this).cases_; }
};

}  // namespace zuvo
