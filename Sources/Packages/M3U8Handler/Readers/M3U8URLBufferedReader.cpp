/*
 * Fetches a whole document in the background and then serves its lines from memory. The
 * constructor starts the transfer, whose completion leaves the result in the shared `Arrival`; the
 * first `readLine()` blocks until that is done and takes the document over. Until then, and after
 * a failure, `stringReader_` is a reader over empty text.
 */
#include "Packages/M3U8Handler/Readers/M3U8URLBufferedReader.h"

#include <cstdio>

#include "Core/ZuvoFoundation/Text/TextDecoding.h"
#include "Packages/M3U8Handler/Parser/M3U8Text.h"

namespace zuvo {

M3U8URLBufferedReader::M3U8URLBufferedReader(Url uri, net::SessionConfiguration configuration)
    : uri_(std::move(uri)),
      configuration_(configuration),
      stringReader_(std::make_shared<M3U8StringBufferedReader>(std::string())),
      arrival_(std::make_shared<Arrival>()),
      session_(net::Session::create(configuration_)) {
    // The completion captures the `Arrival` and the URL text, never `this`, because it may run
    // after the reader is destroyed.
    task_ = session_->dataTask(
        uri_, [arrival = arrival_, text = uri_.absoluteString()](
                  std::optional<std::vector<std::uint8_t>> data, std::optional<net::HttpResponse>,
                  net::NetErrorPtr error) {
            std::shared_ptr<M3U8StringBufferedReader> document;
            if (error && error->code() == net::NetError::Code::cancelled) {
                // Cancelled by the reader itself: nothing to report.
            } else if (error) {
                std::printf("%s %s\n", error->localizedDescription().c_str(), text.c_str());
                std::fflush(stdout);
            } else if (data) {
                std::string body(data->begin(), data->end());
                if (isValidUtf8(body)) document = std::make_shared<M3U8StringBufferedReader>(std::move(body));
            }
            // `document` is stored before `done` is set, under the same mutex, so a waiter that
            // sees `done` also sees the result.
            std::lock_guard lock(arrival->mutex);
            arrival->document = std::move(document);
            arrival->done = true;
            arrival->arrived.notify_all();
        });
    task_->resume();
}

M3U8URLBufferedReader::~M3U8URLBufferedReader() {
    if (task_) task_->cancel();
}

void M3U8URLBufferedReader::waitForDocument() {
    if (waited_) return;
    waited_ = true;
    std::unique_lock lock(arrival_->mutex);
    // The predicate covers a transfer that finished before the wait began, as well as spurious
    // wake-ups.
    arrival_->arrived.wait(lock, [&] { return arrival_->done; });
    if (arrival_->document) stringReader_ = std::move(arrival_->document);
}

std::optional<std::string_view> M3U8URLBufferedReader::readLine() {
    waitForDocument();
    return stringReader_->readLine();
}

void M3U8URLBufferedReader::close() {
    // Once `waited_` is set the transfer has already completed, so there is nothing to cancel.
    if (!waited_ && task_) task_->cancel();
    stringReader_->close();
}

}  // namespace zuvo
