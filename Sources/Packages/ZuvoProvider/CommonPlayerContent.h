/*
 * Keeps a content type with its statistics and subtitle records and returns them through the
 * `PlayerContent` interface. There are no setters. Each getter returns a copy, so a caller may
 * edit the returned list freely, but the pointers in it still refer to the shared records.
 */
#pragma once

#include "Packages/Player/PlayerContent.h"

namespace zuvo {

/// A content description the host built itself.
class CommonPlayerContent final : public PlayerContent {
public:
    CommonPlayerContent(ContentType content, std::vector<PlayerStatisticRecordPtr> statistics,
                        std::vector<PlayerSubtitleRecordPtr> subtitles)
        : subtitles_(std::move(subtitles)), content_(std::move(content)), statistics_(std::move(statistics)) {}

    ContentType content() const override { return content_; }
    std::vector<PlayerStatisticRecordPtr> statistics() const override { return statistics_; }
    std::vector<PlayerSubtitleRecordPtr> subtitles() const override { return subtitles_; }

private:
    std::vector<PlayerSubtitleRecordPtr> subtitles_;
    ContentType content_;
    std::vector<PlayerStatisticRecordPtr> statistics_;
};

}  // namespace zuvo
