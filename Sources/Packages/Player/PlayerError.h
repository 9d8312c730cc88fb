#pragma once

#include "Packages/Player/ContentType.h"
#include "Packages/Player/ProviderError.h"
#include "Core/ZuvoFoundation/Error.h"

#include <string>
#include <variant>

namespace zuvo {

/// Why loading or playback failed. It carries no text of its own.
class PlayerError final : public Error {
public:
    /// The content provider failed.
    struct Provider {
        ProviderError error;
    };
    /// The engine reported an error (in practice a `TechError`).
    struct Other {
        ErrorPtr error;
    };
    /// No engine plays the URL's path extension.
    struct Unsupported {
        std::string urlPath;
    };
    /// No engine plays the content type.
    struct Unrecognized {
        ContentType type;
    };
    /// The looping engine found the loop duration unusable.
    struct Loop {};

    static PlayerError provider(ProviderError error) { return PlayerError(Provider{std::move(error)}); }
    static PlayerError other(ErrorPtr error) { return PlayerError(Other{std::move(error)}); }
    static PlayerError unsupported(std::string urlPath) { return PlayerError(Unsupported{std::move(urlPath)}); }
    static PlayerError unrecognized(ContentType type) { return PlayerError(Unrecognized{std::move(type)}); }
    static PlayerError loop() { return PlayerError(Loop{}); }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value_); }
    template <class Case>
    const Case* get() const { return std::get_if<Case>(&value_); }

    std::string typeName() const override { return "PlayerError"; }
    /// "provider", "other", "unsupported", "unrecognized" or "loop".
    std::string caseName() const override;
    std::string localizedDescription() const override;
    const Error* cause() const override { return carriedError(value_); }

private:
    using Storage = std::variant<Provider, Other, Unsupported, Unrecognized, Loop>;
    explicit PlayerError(Storage value) : value_(std::move(value)) {}

    Storage value_;
};

}  // namespace zuvo
