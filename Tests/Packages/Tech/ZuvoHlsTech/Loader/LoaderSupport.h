/*
 * Helpers for the loader tests: a log destination that records message keys with their arguments,
 * a one-line-per-record text form of a loader result, and a conversion from text to bytes. The
 * destination learns the key and the module in two separate calls, so it holds the message from
 * localize() until process() names the module. One mutex guards both lists.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Packages/Tech/ZuvoHlsTech/Loader/HlsContentLoader.h"
#include "Core/ZuvoLogger/Logger.h"

namespace zuvo::test {

/// Keeps the message keys and arguments of every log line of one module (the loader's unless
/// another is named).
class LoaderLog final : public LogDestination {
public:
    struct Entry {
        std::string key;
        std::vector<std::string> params;
    };

    explicit LoaderLog(std::string module = "HlsContentLoader")
        : LogDestination("%p", LogLevel::trace), module_(std::move(module)) {}

    // Returns the key untranslated. The module is not known yet, so the message waits in the
    // pending list, which is mutable because this override is const.
    std::string localize(const std::string& message, const std::vector<std::string>& params) const override {
        std::lock_guard lock(mutex_);
        pending_.push_back({message, params});
        return message;
    }
    void process(const std::string& module, LogLevel) override {
        std::lock_guard lock(mutex_);
        // Only the latest pending message is kept, and only for the wanted module. The list is
        // cleared in either case, so that another module's message is not taken for the next one.
        if (module == module_ && !pending_.empty()) entries_.push_back(pending_.back());
        pending_.clear();
    }

    /// The entries so far, once the logger has written everything queued.
    std::vector<Entry> entries() const {
        // Must come before the lock: lines still being written need the same mutex in localize()
        // and process(), and holding it while waiting would block them.
        ZuvoLogger::global().drain();
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    const std::string module_;
    mutable std::mutex mutex_;
    mutable std::vector<Entry> pending_;
    std::vector<Entry> entries_;
};

/// "auto URL" or "playlist URL bw=B", each with " res=WxH", one line per record; or "error CASE".
inline std::string describe(const Result<HlsContentLoader::Records, HlsError>& result) {
    if (result.isFailure()) {
        std::string text = "error " + result.error().caseName();
        if (result.error().is<HlsError::Http>()) {
            const auto& http = *result.error().get<HlsError::Http>();
            // A missing status code or description shows as "-", which keeps the fields in place.
            text += " " + (http.code ? std::to_string(*http.code) : "-") + " " + http.description.value_or("-");
        }
        if (const auto underlying = result.error().underlyingError()) text += " " + underlying->caseName();
        return text + "\n";
    }
    std::string text;
    for (const auto& record : result.value()) {
        if (record.type.is<HlsQualityRecord::RecordType::Auto>()) {
            text += "auto " + record.type.url().absoluteString();
        } else {
            text += "playlist " + record.type.url().absoluteString() + " bw=" + std::to_string(record.bandwidth);
        }
        // Sizes are cut to whole numbers, and a record without a resolution reads "0x0".
        text += " res=" + std::to_string(static_cast<long long>(record.resolution.width)) + "x" +
                std::to_string(static_cast<long long>(record.resolution.height)) + "\n";
    }
    return text;
}

inline std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace zuvo::test
