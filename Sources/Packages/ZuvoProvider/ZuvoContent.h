/*
 * Holds a decoded content description: a content type, statistics records and subtitle records.
 * The nested record types implement the player's record interfaces as plain value holders, and the
 * lists refer to them through shared pointers. The records have no setters; the description itself
 * has one, for replacing its subtitles.
 */
#pragma once

#include "Packages/Player/PlayerContent.h"

namespace zuvo {

/// The content description built by the remote provider.
class ZuvoContent final : public PlayerContent {
public:
    // One statistics entry. The constructor stores its arguments unchecked, so filtering has to
    // happen before a record is built, as the content decoder does for unknown methods.
    struct StatisticRecord final : PlayerStatisticRecord {
        StatisticRecord(std::string name, std::string urlTemplate, double start, double delay, long count,
                        HTTPMethod method, std::optional<std::string> body)
            : name_(std::move(name)), urlTemplate_(std::move(urlTemplate)), start_(start), delay_(delay),
              count_(count), method_(method), body_(std::move(body)) {}

        std::string name() const override { return name_; }
        std::string urlTemplate() const override { return urlTemplate_; }
        double start() const override { return start_; }
        double delay() const override { return delay_; }
        long count() const override { return count_; }
        HTTPMethod method() const override { return method_; }
        std::optional<std::string> body() const override { return body_; }

    private:
        std::string name_;
        std::string urlTemplate_;
        double start_;
        double delay_;
        long count_;
        HTTPMethod method_;
        // No value means there is no body to send; the content decoder turns an empty string into
        // no value.
        std::optional<std::string> body_;
    };

    // One subtitle entry. The type is already a parsed value here, while the URL is kept as plain
    // text and has not been checked for validity.
    struct SubtitleRecord final : PlayerSubtitleRecord {
        SubtitleRecord(std::string title, SubtitleType type, std::string url, std::string language)
            : title_(std::move(title)), type_(type), url_(std::move(url)), language_(std::move(language)) {}

        std::string title() const override { return title_; }
        SubtitleType type() const override { return type_; }
        std::string url() const override { return url_; }
        std::string language() const override { return language_; }

    private:
        std::string title_;
        SubtitleType type_;
        std::string url_;
        std::string language_;
    };

    ZuvoContent(ContentType content, std::vector<PlayerStatisticRecordPtr> statistics,
                std::vector<PlayerSubtitleRecordPtr> subtitles)
        : content_(std::move(content)), statistics_(std::move(statistics)), subtitles_(std::move(subtitles)) {}

    ContentType content() const override { return content_; }
    // Copies the list but not the records, so copies taken earlier keep their own list when this
    // object changes.
    std::vector<PlayerStatisticRecordPtr> statistics() const override { return statistics_; }
    std::vector<PlayerSubtitleRecordPtr> subtitles() const override { return subtitles_; }
    // Replaces the whole list instead of adding to it. It cannot be called through the pointer to
    // const that `decodeZuvoContent` returns, so it must be used while the object is still held as
    // non-const.
    void setSubtitles(std::vector<PlayerSubtitleRecordPtr> subtitles) { subtitles_ = std::move(subtitles); }

private:
    ContentType content_;
    std::vector<PlayerStatisticRecordPtr> statistics_;
    std::vector<PlayerSubtitleRecordPtr> subtitles_;
};

}  // namespace zuvo
