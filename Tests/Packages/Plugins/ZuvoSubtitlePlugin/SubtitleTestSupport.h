/*
 * Gives subtitle tests hand-made tracks and a downloader that answers on demand, so a test decides
 * when and how a load ends. load() stores the completion and notes the requested address, and
 * finish() later hands a result to the oldest stored completion. One mutex guards both vectors,
 * because the two calls may come from different threads.
 */
#pragma once

#include "Packages/Player/PlayerContent.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Downloader/SubtitlesDownloader.h"

#include <mutex>
#include <string>
#include <vector>

namespace zuvo::test {

struct SubtitleTrack final : PlayerSubtitleRecord {
    SubtitleTrack(std::string title, std::string url) : title_(std::move(title)), url_(std::move(url)) {}
    std::string title() const override { return title_; }
    SubtitleType type() const override { return SubtitleType::SRT; }
    std::string url() const override { return url_; }
    std::string language() const override { return "en"; }

    std::string title_;
    std::string url_;
};

inline PlayerSubtitleRecordPtr track(std::string title, std::string url) {
    return std::make_shared<SubtitleTrack>(std::move(title), std::move(url));
}

/// A downloader whose answers the test gives by hand, from any thread.
struct ScriptedDownloader final : SubtitlesDownloader {
    void load(const Url& from, Completion completion) override {
        std::lock_guard lock(mutex);
        urls.push_back(from.absoluteString());
        pending.push_back(std::move(completion));
    }
    /// Answers the oldest pending load.
    void finish(Result<std::string, SubtitleDownloaderError> result) {
        Completion completion;
        {
            std::lock_guard lock(mutex);
            // Needs a pending load: front() on an empty vector is undefined behaviour.
            completion = std::move(pending.front());
            pending.erase(pending.begin());
        }
        // Runs after the lock is released, because a completion that starts another load would
        // lock the same non-recursive mutex again.
        completion(std::move(result));
    }
    static Result<std::string, SubtitleDownloaderError> text(std::string body) {
        return Result<std::string, SubtitleDownloaderError>::success(std::move(body));
    }
    static Result<std::string, SubtitleDownloaderError> failed() {
        return Result<std::string, SubtitleDownloaderError>::failure(SubtitleDownloaderError::loadFailed());
    }

    std::mutex mutex;
    // finish() does not shorten this list, so its size counts the loads requested so far.
    std::vector<std::string> urls;
    std::vector<Completion> pending;
};

}  // namespace zuvo::test
