#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/ZuvoFoundation/Geometry/Size.h"
#include "Packages/M3U8Handler/Parser/M3U8AttributeList.h"

namespace zuvo {

/// An EXT-X-I-FRAME-STREAM-INF stream of a master playlist.
class M3U8MediaIFrame {
public:
    /// Always gives a stream: numbers that are absent or no integer are 0, a missing CODECS the
    /// empty text, a missing RESOLUTION 0 x 0.
    static std::shared_ptr<M3U8MediaIFrame> parse(const M3U8Attributes& params);
    static std::shared_ptr<M3U8MediaIFrame> parse(const M3U8AttributeList& params);

    std::int64_t averageBandwidth() const { return averageBandwidth_; }
    std::int64_t bandwidth() const { return bandwidth_; }
    const std::string& codecs() const { return codecs_; }
    Size resolution() const { return resolution_; }
    const std::optional<std::string>& urlPath() const { return urlPath_; }

private:
    // Only `parse` holds one: the constructor is public for std::make_shared alone.
    struct MadeByParse {
        explicit MadeByParse() = default;
    };

public:
    explicit M3U8MediaIFrame(MadeByParse) {}

private:
    template <class Lookup>
    static std::shared_ptr<M3U8MediaIFrame> parseWith(const Lookup& lookup);

    std::int64_t averageBandwidth_ = 0;
    std::int64_t bandwidth_ = 0;
    std::string codecs_;
    Size resolution_;
    std::optional<std::string> urlPath_;
};

}  // namespace zuvo
