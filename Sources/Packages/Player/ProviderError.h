#pragma once

#include "Core/ZuvoFoundation/Error.h"

#include <string>
#include <variant>

namespace zuvo {

/// The failure of a content provider.
class ProviderError final : public Error {
public:
    /// The network request failed.
    struct Native {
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

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value_); }
    template <class Case>
    const Case* get() const { return std::get_if<Case>(&value_); }

    std::string typeName() const override { return "ProviderError"; }
    /// "native", "wrongUrl", "casting", "noPlayable", "noMime", "unsupported", "data" or "unknown".
    std::string caseName() const override;
    std::string localizedDescription() const override;
    const Error* cause() const override { return carriedError(value_); }

private:
    using Storage = std::variant<Native, WrongUrl, Casting, NoPlayable, NoMime, Unsupported, Data, Unknown>;
    explicit ProviderError(Storage value) : value_(std::move(value)) {}

    Storage value_;
};

}  // namespace zuvo
