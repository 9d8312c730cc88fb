#pragma once

#include "Packages/Player/ContentType.h"
#include "Packages/Player/ProviderError.h"
#include "Core/ZuvoFoundation/TaggedError.h"

#include <string>
#include <string_view>
#include <variant>

namespace zuvo {

/// Why loading or playback failed. It carries no text of its own.
class PlayerError final : public TaggedError<PlayerError> {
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

    std::string typeName() const override { return "PlayerError"; }
    std::string localizedDescription() const override;

private:
    using Storage = std::variant<Provider, Other, Unsupported, Unrecognized, Loop>;
    explicit PlayerError(Storage value) : cases_(std::move(value)) {}

    static constexpr std::string_view caseNames[] = {"provider", "other", "unsupported", "unrecognized", "loop"};
    friend TaggedUnion<PlayerError>;

    Storage cases_;
};

}  // namespace zuvo
