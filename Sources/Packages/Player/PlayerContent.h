#pragma once

#include "Packages/Player/ContentType.h"
#include "Packages/Player/HTTPMethod.h"
#include "Packages/Player/SubtitleType.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuvo {

/// One statistics request of a piece of content. `start`, `delay` and `count` travel with the
/// record as the content service delivers them.
class PlayerStatisticRecord {
public:
    virtual ~PlayerStatisticRecord() = default;
    virtual std::string name() const = 0;
    /// The request URL, sent unchanged.
    virtual std::string urlTemplate() const = 0;
    virtual double start() const = 0;
    virtual double delay() const = 0;
    virtual long count() const = 0;
    virtual HTTPMethod method() const = 0;
    virtual std::optional<std::string> body() const = 0;
};

/// One subtitle track.
class PlayerSubtitleRecord {
public:
    virtual ~PlayerSubtitleRecord() = default;
    virtual std::string title() const = 0;
    virtual SubtitleType type() const = 0;
    virtual std::string url() const = 0;
    virtual std::string language() const = 0;
};

using PlayerStatisticRecordPtr = std::shared_ptr<const PlayerStatisticRecord>;
using PlayerSubtitleRecordPtr = std::shared_ptr<const PlayerSubtitleRecord>;

/// The description of one piece of content: what to play, its statistics requests and its
/// subtitle tracks.
class PlayerContent {
public:
    virtual ~PlayerContent() = default;
    virtual ContentType content() const = 0;
    virtual std::vector<PlayerStatisticRecordPtr> statistics() const = 0;
    virtual std::vector<PlayerSubtitleRecordPtr> subtitles() const = 0;
};

using PlayerContentPtr = std::shared_ptr<const PlayerContent>;

}  // namespace zuvo
