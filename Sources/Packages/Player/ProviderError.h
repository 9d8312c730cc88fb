/*
 * Models a provider's failure as one value out of a closed set of cases. The static factories wrap
 * a case struct in the private variant, and localizedDescription then asks through the inherited
 * get and is which case is held. Three cases carry data; the others are told apart by type alone.
 */
#pragma once

#include "Core/ZuvoFoundation/TaggedError.h"

#include <string>
#include <string_view>
#include <variant>

namespace zuvo {

/// The failure of a content provider.
class ProviderError final : public TaggedError<ProviderError> {
public:
    /// The network request failed.
    struct Native {
        // May be null: localizedDescription then falls back to a generic sentence.
        ErrorPtr error;
    };
    /// No valid request URL could be built; `url` holds the content hash.
    struct WrongUrl {
        std::string url;
    };
    /// The response body did not decode as `type`.
    struct Casting {
        std::string type;
    };
    struct NoPlayable {};
    struct NoMime {};
    struct Unsupported {};
    struct Data {};
    struct Unknown {};

    static ProviderError native(ErrorPtr error) { return ProviderError(Native{std::move(error)}); }
    static ProviderError wrongUrl(std::string url) { return ProviderError(WrongUrl{std::move(url)}); }
    static ProviderError casting(std::string type) { return ProviderError(Casting{std::move(type)}); }
    static ProviderError noPlayable() { return ProviderError(NoPlayable{}); }
    static ProviderError noMime() { return ProviderError(NoMime{}); }
    static ProviderError unsupported() { return ProviderError(Unsupported{}); }
    static ProviderError data() { return ProviderError(Data{}); }
    static ProviderError unknown() { return ProviderError(Unknown{}); }

    std::string typeName() const override { return "ProviderError"; }
    std::string localizedDescription() const override;

private:
    using Storage = std::variant<Native, WrongUrl, Casting, NoPlayable, NoMime, Unsupported, Data, Unknown>;
    explicit ProviderError(Storage value) : cases_(std::move(value)) {}

    // Same order as the alternatives in Storage, so that a variant index finds its name: index 1
    // is WrongUrl and "wrongUrl". Insert or move a case in both lists together.
    static constexpr std::string_view caseNames[] = {
        "native", "wrongUrl", "casting", "noPlayable", "noMime", "unsupported", "data", "unknown",
    };
    // Lets the base reach the private cases_ and caseNames.
    friend TaggedUnion<ProviderError>;

    Storage cases_;
};

}  // namespace zuvo
