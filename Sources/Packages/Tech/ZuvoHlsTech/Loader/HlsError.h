#pragma once

#include <optional>
#include <string>
#include <variant>

#include "Core/ZuvoFoundation/Error.h"

namespace zuvo {

/// The failures of the HLS layer: the content loader's and those of the HLS asset and engine.
/// Errors carried as payload are compared through their descriptions.
class HlsError final : public Error {
public:
    struct AssetMetadata {
        ErrorPtr error;
    };
    struct Http {
        std::optional<int> code;
        std::optional<std::string> description;
    };
    struct Network {
        ErrorPtr error;
    };
    struct Unknown {
        ErrorPtr error;
    };
    struct ParsingFailed {
        ErrorPtr error;
        /// The body was a media playlist (segments, no variants): a stream of one quality.
        bool isMediaPlaylist = false;
    };
    struct Unowned {};
    struct EmptyUrl {};
    struct IncorrectUrl {};
    struct IncorrectManifestData {};
    struct EmptyQualities {};
    struct AssetNotLoaded {};
    struct AssetNotPlayable {};
    struct EmptyResponseData {};
    struct Timeout {};

    using Storage = std::variant<AssetMetadata, Http, Network, Unknown, ParsingFailed, Unowned, EmptyUrl,
                                 IncorrectUrl, IncorrectManifestData, EmptyQualities, AssetNotLoaded,
                                 AssetNotPlayable, EmptyResponseData, Timeout>;

    static HlsError assetMetadata(ErrorPtr error = nullptr) { return HlsError(AssetMetadata{std::move(error)}); }
    static HlsError http(std::optional<int> code, std::optional<std::string> description) {
        return HlsError(Http{code, std::move(description)});
    }
    static HlsError network(ErrorPtr error) { return HlsError(Network{std::move(error)}); }
    static HlsError unknown(ErrorPtr error = nullptr) { return HlsError(Unknown{std::move(error)}); }
    static HlsError parsingFailed(ErrorPtr error = nullptr, bool isMediaPlaylist = false) {
        return HlsError(ParsingFailed{std::move(error), isMediaPlaylist});
    }
    static HlsError unowned() { return HlsError(Unowned{}); }
    static HlsError emptyUrl() { return HlsError(EmptyUrl{}); }
    static HlsError incorrectUrl() { return HlsError(IncorrectUrl{}); }
    static HlsError incorrectManifestData() { return HlsError(IncorrectManifestData{}); }
    static HlsError emptyQualities() { return HlsError(EmptyQualities{}); }
    static HlsError assetNotLoaded() { return HlsError(AssetNotLoaded{}); }
    static HlsError assetNotPlayable() { return HlsError(AssetNotPlayable{}); }
    static HlsError emptyResponseData() { return HlsError(EmptyResponseData{}); }
    static HlsError timeout() { return HlsError(Timeout{}); }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(storage_); }
    template <class Case>
    const Case& get() const { return std::get<Case>(storage_); }

    /// The error a case carries (assetMetadata, network, unknown, parsingFailed), else null.
    ErrorPtr underlyingError() const;
    const Error* cause() const override { return carriedError(storage_); }

    std::string typeName() const override { return "HlsError"; }
    std::string caseName() const override;
    /// For `http`, "HTTP 404 not found" (the status and its text, as far as known).
    std::string localizedDescription() const override;

    friend bool operator==(const HlsError& a, const HlsError& b);

private:
    explicit HlsError(Storage storage) : storage_(std::move(storage)) {}

    Storage storage_;
};

}  // namespace zuvo
