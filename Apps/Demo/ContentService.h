#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zuvo::demo {

/// The demo's own content service on 127.0.0.1 (an ephemeral port): it answers "/play/opt/"
/// followed by the sample's hash with a content description of the generated sample (the
/// three-quality HLS stream, English and Russian SRT tracks, statistics records pointing back
/// here), serves the sample media below "/media/", and receives the statistics requests
/// below "/stat/", reporting each to `onStatistic` (on the service's thread).
class ContentService {
public:
    static constexpr const char* kSampleHash = "zuvo-sample";

    using StatisticObserver = std::function<void(const std::string& method, const std::string& target,
                                                 const std::string& body)>;

    ContentService(std::string mediaDir, StatisticObserver onStatistic);
    ~ContentService();
    ContentService(const ContentService&) = delete;
    ContentService& operator=(const ContentService&) = delete;

    /// Starts listening; false (with `error()`) when the media folder or the socket fails.
    bool start();
    const std::string& error() const { return error_; }

    /// "http://127.0.0.1:PORT"
    std::string origin() const;
    /// The base URL the provider appends a hash to: origin + "/play/opt/".
    std::string playBaseUrl() const { return origin() + "/play/opt/"; }

    /// The content description served for the sample's hash.
    std::string sampleDescription() const;

private:
    struct Server;
    std::string mediaDir_;
    StatisticObserver onStatistic_;
    std::unique_ptr<Server> server_;
    int port_ = 0;
    std::string error_;
};

}  // namespace zuvo::demo
