#pragma once

#include "Core/ZuvoFoundation/Result.h"
#include "Core/ZuvoFoundation/TypeName.h"

#include <nlohmann/json.hpp>

#include <any>
#include <string>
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
class Either {
public:
    struct FirstType {
        A value;
    };
    struct SecondType {
        B value;
    };

    static Either firstType(A value) { return Either(FirstType{std::move(value)}); }
    static Either secondType(B value) { return Either(SecondType{std::move(value)}); }

    bool isFirstType() const { return storage_.index() == 0; }
    bool isSecondType() const { return storage_.index() == 1; }
    const A* first() const { return isFirstType() ? &std::get<0>(storage_).value : nullptr; }
    const B* second() const { return isSecondType() ? &std::get<1>(storage_).value : nullptr; }

    /// The payload of whichever case is present, untyped.
    std::any unwrap() const {
        return isFirstType() ? std::any(std::get<0>(storage_).value) : std::any(std::get<1>(storage_).value);
    }

    template <class FA, class FB>
    auto map(FA firstTypeTransform, FB secondTypeTransform) const {
        return isFirstType() ? firstTypeTransform(std::get<0>(storage_).value)
                             : secondTypeTransform(std::get<1>(storage_).value);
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
    explicit Either(Case c) : storage_(std::move(c)) {}

    std::variant<FirstType, SecondType> storage_;
};

template <class A, class B>
struct Decoder<Either<A, B>> {
    static Result<Either<A, B>, DecodingError> decode(const nlohmann::json& json, const std::string& codingPath = "") {
        return Either<A, B>::decode(json, codingPath);
    }
};

}  // namespace zuvo
