#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Packages/M3U8Handler/Model/M3U8Error.h"
#include "Packages/M3U8Handler/Model/M3U8MediaSegment.h"
#include "Core/ZuvoFoundation/Geometry/Size.h"

namespace zuvo {

/// One variant stream of a master playlist and/or the content of a media playlist.
class M3U8MediaPlaylist {
public:
    // From the variant's EXT-X-STREAM-INF in the master.
    std::int64_t programId = 0;
    std::optional<std::int64_t> bandwidth;
    Size resolution;
    /// The variant's URI line in the master.
    std::optional<std::string> path;

    // From the media playlist itself.
    std::optional<std::int64_t> version;
    std::optional<std::int64_t> targetDuration;
    std::optional<std::int64_t> mediaSequence;

    std::optional<std::string> codecs;
    std::optional<float> frameRate;
    std::vector<M3U8Error> errors;
    std::vector<std::shared_ptr<M3U8MediaSegment>> segments;

    /// A variant that was named in a master (it has a path) but has no segments.
    bool isEmpty() const { return segments.empty() && path.has_value(); }

    void addSegment(std::shared_ptr<M3U8MediaSegment> segment) { segments.push_back(std::move(segment)); }
    /// The segment at `index`, or null outside the list.
    std::shared_ptr<M3U8MediaSegment> getSegment(std::int64_t index) const;
    std::int64_t getSegmentCount() const { return static_cast<std::int64_t>(segments.size()); }
    /// The sum of the segments' durations in list order; a segment without one adds nothing.
    float duration() const;
};

}  // namespace zuvo
