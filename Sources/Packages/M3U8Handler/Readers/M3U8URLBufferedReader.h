#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "Packages/M3U8Handler/Readers/M3U8BufferedReader.h"
#include "Packages/M3U8Handler/Readers/M3U8StringBufferedReader.h"
#include "Platform/Net/DataTask.h"
#include "Platform/Net/Session.h"
#include "Platform/Net/SessionConfiguration.h"
#include "Core/Url/Url.h"

namespace zuvo {

/// Lines of a document fetched by URL. The transfer starts when the reader is made; the first
/// `readLine()` waits for it to end, which the session's time-outs bound. A failed transfer
/// prints its error and the URL on standard output and reads as an empty document, as does an
/// answer that is not UTF-8 text or longer than the configuration's `maximumBodyBytes`.
class M3U8URLBufferedReader final : public M3U8BufferedReader {
public:
    explicit M3U8URLBufferedReader(
        Url uri, net::SessionConfiguration configuration = net::SessionConfiguration::defaultConfiguration());
    ~M3U8URLBufferedReader() override;

    M3U8URLBufferedReader(const M3U8URLBufferedReader&) = delete;
    M3U8URLBufferedReader& operator=(const M3U8URLBufferedReader&) = delete;

    std::optional<std::string_view> readLine() override;
    /// Ends the transfer if it is still running and closes the lines.
    void close() override;

    const Url& uri() const { return uri_; }
    const net::SessionConfiguration& configuration() const { return configuration_; }

private:
    // Shared with the transfer's completion, which may outlive the reader.
    struct Arrival {
        std::mutex mutex;
        std::condition_variable arrived;
        bool done = false;
        std::shared_ptr<M3U8StringBufferedReader> document;
    };

    void waitForDocument();

    Url uri_;
    net::SessionConfiguration configuration_;
    std::shared_ptr<M3U8StringBufferedReader> stringReader_;
    std::shared_ptr<Arrival> arrival_;
    std::shared_ptr<net::Session> session_;
    net::DataTaskPtr task_;
    bool waited_ = false;
};

}  // namespace zuvo
