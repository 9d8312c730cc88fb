#pragma once

#include "Core/ZuvoFoundation/Recoverability.h"

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace zuvo {

/// The kit's error protocol. Every error value names its type and case; `description()`
/// ("Type.case") is the generic description that error equality compares, while
/// `localizedDescription()` is the readable text for logs and users.
class Error {
public:
    virtual ~Error() = default;

    virtual std::string typeName() const = 0;
    virtual std::string caseName() const = 0;

    virtual std::string description() const { return typeName() + "." + caseName(); }
    virtual std::string localizedDescription() const {
        return "The operation couldn't be completed. (" + description() + ")";
    }
    /// The error this one carries, if any (an engine error carries the platform's).
    virtual const Error* cause() const { return nullptr; }
    /// Whether trying again may get past this error. An error that carries another is as
    /// recoverable as what it carries; one that carries none is fatal unless it says otherwise.
    virtual Recoverability recoverability() const {
        const Error* carried = cause();
        return carried ? carried->recoverability() : Recoverability::fatal;
    }
    bool isRecoverable() const { return recoverability() != Recoverability::fatal; }

    /// The chain of causes, outermost first, then the readable text of the innermost:
    /// "PlayerError.other: TechError.assetStatus: HlsError.http: HTTP 404 Not Found (http://...)".
    std::string fullDescription() const {
        std::string chain;
        const Error* innermost = this;
        for (const Error* level = this; level; level = level->cause()) {
            chain += level->typeName() + "." + level->caseName() + ": ";
            innermost = level;
        }
        return chain + innermost->localizedDescription();
    }
};

using ErrorPtr = std::shared_ptr<const Error>;

/// The error that the current case of a tagged-union error carries in its `error` field (an
/// `ErrorPtr` or an error value), or null.
template <class... Cases>
const Error* carriedError(const std::variant<Cases...>& value) {
    return std::visit(
        [](const auto& current) -> const Error* {
            if constexpr (requires { current.error; }) {
                using Field = std::remove_cvref_t<decltype(current.error)>;
                if constexpr (std::derived_from<Field, Error>) return &current.error;
                else return current.error.get();
            } else {
                return nullptr;
            }
        },
        value);
}

/// Wraps a copy of an error value so it can travel as an untyped `ErrorPtr`.
template <class E>
ErrorPtr makeError(E error) {
    return std::make_shared<const E>(std::move(error));
}

/// A plain error from outside the kit's own types: a domain, a numeric code and a text.
class GenericError final : public Error {
public:
    GenericError(std::string domain, long code, std::string message)
        : domain_(std::move(domain)), code_(code), message_(std::move(message)) {}

    std::string typeName() const override { return domain_; }
    std::string caseName() const override { return std::to_string(code_); }
    std::string localizedDescription() const override { return message_; }

    const std::string& domain() const { return domain_; }
    long code() const { return code_; }

private:
    std::string domain_;
    long code_;
    std::string message_;
};

}  // namespace zuvo
