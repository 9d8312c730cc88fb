#pragma once

#include "Core/ZuvoFoundation/Error.h"

#include <variant>

namespace zuvo {

/// Why a subtitle download failed.
class SubtitleDownloaderError final : public Error {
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

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value_); }
    template <class Case>
    const Case* get() const { return std::get_if<Case>(&value_); }

    std::string typeName() const override { return "SubtitleDownloaderError"; }
    std::string caseName() const override;
    std::string localizedDescription() const override;

private:
    using Storage = std::variant<Load, LoadFailed, Empty>;
    explicit SubtitleDownloaderError(Storage value) : value_(std::move(value)) {}

    Storage value_;
};

}  // namespace zuvo
