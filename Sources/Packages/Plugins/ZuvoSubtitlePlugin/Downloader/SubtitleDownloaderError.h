#pragma once

#include "Core/ZuvoFoundation/TaggedError.h"

#include <string_view>
#include <variant>

namespace zuvo {

/// Why a subtitle download failed.
class SubtitleDownloaderError final : public TaggedError<SubtitleDownloaderError> {
public:
    /// The transfer failed, with the client's error.
    struct Load {
        static constexpr std::string_view caseName = "load";
        ErrorPtr error;
    };
    /// No HTTP answer with a status from 200 to 299.
    struct LoadFailed { static constexpr std::string_view caseName = "loadFailed"; };
    /// No body, or one that is neither UTF-8 nor Windows-1252 text.
    struct Empty { static constexpr std::string_view caseName = "empty"; };

    static SubtitleDownloaderError load(ErrorPtr error) { return SubtitleDownloaderError(Load{std::move(error)}); }
    static SubtitleDownloaderError loadFailed() { return SubtitleDownloaderError(LoadFailed{}); }
    static SubtitleDownloaderError empty() { return SubtitleDownloaderError(Empty{}); }

    std::string typeName() const override { return "SubtitleDownloaderError"; }
    std::string localizedDescription() const override;

private:
    using Storage = std::variant<Load, LoadFailed, Empty>;
    explicit SubtitleDownloaderError(Storage value) : cases_(std::move(value)) {}

    friend TaggedUnion<SubtitleDownloaderError>;

    Storage cases_;
};

}  // namespace zuvo
