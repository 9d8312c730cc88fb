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
        ErrorPtr error;
    };
    /// No HTTP answer with a status from 200 to 299.
    struct LoadFailed {};
    /// No body, or one that is neither UTF-8 nor Windows-1252 text.
    struct Empty {};

    static SubtitleDownloaderError load(ErrorPtr error) { return SubtitleDownloaderError(Load{std::move(error)}); }
    static SubtitleDownloaderError loadFailed() { return SubtitleDownloaderError(LoadFailed{}); }
    static SubtitleDownloaderError empty() { return SubtitleDownloaderError(Empty{}); }

    std::string typeName() const override { return "SubtitleDownloaderError"; }
    std::string localizedDescription() const override;

private:
    using Storage = std::variant<Load, LoadFailed, Empty>;
    explicit SubtitleDownloaderError(Storage value) : cases_(std::move(value)) {}

    static constexpr std::string_view caseNames[] = {"load", "loadFailed", "empty"};
    friend TaggedUnion<SubtitleDownloaderError>;

    Storage cases_;
};

}  // namespace zuvo
