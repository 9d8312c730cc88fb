#pragma once

#include "Core/ZuvoFoundation/Result.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"
#include "Core/ZuvoFoundation/TypeName.h"

#include <nlohmann/json.hpp>

#include <any>
#include <string>
#include <string_view>
#include <variant>

namespace zuvo {

/// The failure of decoding a value from JSON: the path that was being decoded and a text.
struct DecodingError {
    enum class Kind { dataCorrupted, keyNotFound, typeMismatch, valueNotFound };
    Kind kind;
    std::string codingPath;
    std::string debugDescription;
};

/// JSON decoding of the kit's types: specialise `Decoder<T>::decode` for a type to make it
/// decodable. Plain JSON types decode through nlohmann's conversions.
template <class T>
struct Decoder {
    static Result<T, DecodingError> decode(const nlohmann::json& json, const std::string& codingPath = "") {
        try {
            return Result<T, DecodingError>::success(json.get<T>());
        } catch (const nlohmann::json::exception& e) {
            return Result<T, DecodingError>::failure(
                DecodingError{DecodingError::Kind::typeMismatch, codingPath, e.what()});
        }
    }
};

/// A value of one of two types.
template <class A, class B>
class Either : public TaggedUnion<Either<A, B>> {
public:
    struct FirstType {
        A value;
    };
    struct SecondType {
        B value;
    };

    static Either firstType(A value) { return Either(FirstType{std::move(value)}); }
    static Either secondType(B value) { return Either(SecondType{std::move(value)}); }

    bool isFirstType() const { return this->template is<FirstType>(); }
    bool isSecondType() const { return this->template is<SecondType>(); }
    const A* first() const {
        auto held = this->template get<FirstType>();
        return held ? &held->value : nullptr;
    }
    const B* second() const {
        auto held = this->template get<SecondType>();
        return held ? &held->value : nullptr;
    }

    /// The payload of whichever case is present, untyped.
    std::any unwrap() const { return isFirstType() ? std::any(*first()) : std::any(*second()); }

    template <class FA, class FB>
    auto map(FA firstTypeTransform, FB secondTypeTransform) const {
        return isFirstType() ? firstTypeTransform(*first()) : secondTypeTransform(*second());
    }

    /// Decodes an `A` if possible, else a `B`; when neither decodes, a data-corrupted error
    /// "Cannot decode <A> or <B>" at the decoder's coding path.
    static Result<Either, DecodingError> decode(const nlohmann::json& json, const std::string& codingPath = "") {
        auto a = Decoder<A>::decode(json, codingPath);
        if (a.isSuccess()) return Result<Either, DecodingError>::success(firstType(a.value()));
        auto b = Decoder<B>::decode(json, codingPath);
        if (b.isSuccess()) return Result<Either, DecodingError>::success(secondType(b.value()));
        return Result<Either, DecodingError>::failure(DecodingError{
            DecodingError::Kind::dataCorrupted, codingPath,
            "Cannot decode " + qualifiedTypeName<A>() + " or " + qualifiedTypeName<B>()});
    }

private:
    template <class Case>
    explicit Either(Case held) : cases_(std::move(held)) {}

    static constexpr std::string_view caseNames[] = {"firstType", "secondType"};
    friend TaggedUnion<Either>;
    std::variant<FirstType, SecondType> cases_;
};

template <class A, class B>
struct Decoder<Either<A, B>> {
    static Result<Either<A, B>, DecodingError> decode(const nlohmann::json& json, const std::string& codingPath = "") {
        return Either<A, B>::decode(json, codingPath);
    }
};

}  // namespace zuvo
