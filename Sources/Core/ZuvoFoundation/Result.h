/*
 * Keeps either a success or a failure in one variant, which the base class reads for case tests
 * and names; callers build it through the two factories and test the case before taking the
 * payload.
 */
#pragma once

#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <string_view>
#include <utility>
#include <variant>

namespace zuvo {

/// The outcome of an operation that can fail: a success value or an error value.
/// Failures travel as values; nothing throws across a component boundary.
template <class T, class E>
class Result : public TaggedUnion<Result<T, E>> {
public:
    // Wrapping each payload keeps the cases distinct even when `T` and `E` are the same type.
    struct Success {
        T value;
    };
    struct Failure {
        E error;
    };

    static Result success(T value) { return Result(Success{std::move(value)}); }
    static Result failure(E error) { return Result(Failure{std::move(error)}); }

    bool isSuccess() const { return this->template is<Success>(); }
    bool isFailure() const { return this->template is<Failure>(); }

    // Throws `std::bad_variant_access` on a failure.
    const T& value() const& { return std::get<Success>(cases_).value; }
    T&& value() && { return std::move(std::get<Success>(cases_).value); }
    const E& error() const& { return std::get<Failure>(cases_).error; }
    E&& error() && { return std::move(std::get<Failure>(cases_).error); }

    // Null on a failure; otherwise points into this result, so it must not outlive it.
    const T* valueIf() const {
        auto success = this->template get<Success>();
        return success ? &success->value : nullptr;
    }
    const E* errorIf() const {
        auto failure = this->template get<Failure>();
        return failure ? &failure->error : nullptr;
    }

private:
    template <class Case>
    explicit Result(Case held) : cases_(std::move(held)) {}

    // Indexed by the variant's position (0 gives "success"), so both orders must match.
    static constexpr std::string_view caseNames[] = {"success", "failure"};
    friend TaggedUnion<Result>;
    std::variant<Success, Failure> cases_;
};

}  // namespace zuvo
