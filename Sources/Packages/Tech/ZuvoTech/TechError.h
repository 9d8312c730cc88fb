#pragma once

#include "Core/ZuvoFoundation/TaggedError.h"

#include <string>
#include <string_view>
#include <variant>

namespace zuvo {

/// The engines' errors. `description()` ("TechError.<case>") is the one text per case that
/// state equality compares, so any two `assetStatus` errors are equal whatever they carry.
class TechError final : public TaggedError<TechError> {
public:
    /// The platform or the HLS layer failed; carries that error.
    struct AssetStatus {
        ErrorPtr error;
    };
    struct PlaylistEmpty {};
    struct QualityNotExists {};
    struct AllQualitiesEndedWithError {};
    struct LoopDuration {};

    static TechError assetStatus(ErrorPtr error) { return TechError(AssetStatus{std::move(error)}); }
    static TechError playlistEmpty() { return TechError(PlaylistEmpty{}); }
    static TechError qualityNotExists() { return TechError(QualityNotExists{}); }
    static TechError allQualitiesEndedWithError() { return TechError(AllQualitiesEndedWithError{}); }
    static TechError loopDuration() { return TechError(LoopDuration{}); }

    std::string typeName() const override { return "TechError"; }
    /// For `assetStatus`, the carried error's readable text.
    std::string localizedDescription() const override;

    friend bool operator==(const TechError& a, const TechError& b) { return a.description() == b.description(); }

private:
    using Storage = std::variant<AssetStatus, PlaylistEmpty, QualityNotExists, AllQualitiesEndedWithError, LoopDuration>;
    explicit TechError(Storage value) : cases_(std::move(value)) {}

    static constexpr std::string_view caseNames[] = {
        "assetStatus", "playlistEmpty", "qualityNotExists", "allQualitiesEndedWithError", "loopDuration",
    };
    friend TaggedUnion<TechError>;

    Storage cases_;
};

}  // namespace zuvo
