#pragma once

#include "Core/ZuvoFoundation/Error.h"

#include <string>

namespace zuvo {

/// Why a JSON body did not decode into the expected type. `path` names the value, for
/// example "Response.playback[0].streamUrl".
class DecodingError final : public Error {
public:
    enum class Kind {
        /// Not JSON at all, or truncated.
        dataCorrupted,
        /// A required key is missing.
        keyNotFound,
        /// A value has another JSON type than required.
        typeMismatch,
        /// A required value is null.
        valueNotFound,
    };

    DecodingError(Kind kind, std::string path, std::string detail)
        : kind_(kind), path_(std::move(path)), detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }

    std::string typeName() const override { return "DecodingError"; }
    std::string caseName() const override;
    std::string localizedDescription() const override;

private:
    Kind kind_;
    std::string path_;
    std::string detail_;
};

}  // namespace zuvo
