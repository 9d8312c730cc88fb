#pragma once

#include "Core/ZuvoFoundation/Error.h"

#include <string>
#include <variant>

namespace zuvo {

/// The engines' errors. `description()` ("TechError.<case>") is the one text per case that
/// state equality compares, so any two `assetStatus` errors are equal whatever they carry.
class TechError final : public Error {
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

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value_); }
    template <class Case>
    const Case* get() const { return std::get_if<Case>(&value_); }

    std::string typeName() const override { return "TechError"; }
    /// "assetStatus", "playlistEmpty", "qualityNotExists", "allQualitiesEndedWithError" or "loopDuration".
    std::string caseName() const override;
    /// For `assetStatus`, the carried error's readable text.
    std::string localizedDescription() const override;
    const Error* cause() const override { return carriedError(value_); }

    friend bool operator==(const TechError& a, const TechError& b) { return a.description() == b.description(); }

private:
    using Storage = std::variant<AssetStatus, PlaylistEmpty, QualityNotExists, AllQualitiesEndedWithError, LoopDuration>;
    explicit TechError(Storage value) : value_(std::move(value)) {}

    Storage value_;
};

}  // namespace zuvo
