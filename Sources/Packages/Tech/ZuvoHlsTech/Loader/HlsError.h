#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Core/ZuvoFoundation/TaggedError.h"

namespace zuvo {

/// The failures of the HLS layer: the content loader's and those of the HLS asset and engine.
/// Errors carried as payload are compared through their descriptions.
class HlsError final : public TaggedError<HlsError> {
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
    // The cases from here on carry nothing; each is still its own type, because is and get tell
    // the alternatives apart by type.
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

    /// The error a case carries (assetMetadata, network, unknown, parsingFailed), else null.
    ErrorPtr underlyingError() const;

    std::string typeName() const override { return "HlsError"; }
    /// For `http`, "HTTP 404 not found" (the status and its text, as far as known).
    std::string localizedDescription() const override;
    /// `http` by its status (a server error, 408 and 429 may pass), `timeout` is transient, a
    /// case carrying an error is as recoverable as that error, the others are fatal.
    Recoverability recoverability() const override;

    friend bool operator==(const HlsError& a, const HlsError& b);

private:
    explicit HlsError(Storage storage) : cases_(std::move(storage)) {}

    static constexpr std::string_view caseNames[] = {
        "assetMetadata", "http", "network", "unknown", "parsingFailed", "unowned", "emptyUrl", "incorrectUrl",
        "incorrectManifestData", "emptyQualities", "assetNotLoaded", "assetNotPlayable", "emptyResponseData",
        "timeout",
    };
    friend TaggedUnion<HlsError>;

    Storage cases_;
};

}  // namespace zuvo
