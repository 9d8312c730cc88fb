/*
 * Turns one HTTP exchange into either subtitle text or a `SubtitleDownloaderError`. `load` puts
 * the size and time limits on the request, and its callback checks the transport error, then the
 * status, then the body, so `completion` gets the first failure in that order or the text from
 * `decode`.
 */
#include "Packages/Plugins/ZuvoSubtitlePlugin/Downloader/ZuvoSubtitlesDownloader.h"

#include "Core/ZuvoFoundation/Text/TextDecoding.h"
#include "Platform/Net/Session.h"

namespace zuvo {

std::string SubtitleDownloaderError::localizedDescription() const {
    if (auto c = get<Load>()) return "The subtitles could not be loaded: " + (c->error ? c->error->localizedDescription() : "");
    if (is<LoadFailed>()) return "The subtitle server gave no successful answer.";
    return "The subtitle file is empty or not text.";
}

// UTF-8 has to be tried first, since its multi-byte sequences also read as Windows-1252: the bytes
// C3 A9 give "é" this way round and "Ã©" the other.
std::optional<std::string> ZuvoSubtitlesDownloader::decode(std::string_view body) {
    if (isValidUtf8(body)) return std::string(body);
    return decodingWindows1252(body);
}

void ZuvoSubtitlesDownloader::load(const Url& from, Completion completion) {
    using Outcome = Result<std::string, SubtitleDownloaderError>;
    net::Request request(from);
    request.maximumBodyBytes = maximumBodyBytes_;
    request.totalTimeoutInterval = totalTimeoutSeconds_;
    // The callback captures the completion but not `this` (`decode` is static), so it doesn't need
    // the downloader to outlive the transfer.
    auto task = net::Session::shared()->dataTask(
        std::move(request), [completion = std::move(completion)](std::optional<std::vector<std::uint8_t>> data,
                                                                 std::optional<net::HttpResponse> response,
                                                                 net::NetErrorPtr error) {
            if (error) return completion(Outcome::failure(SubtitleDownloaderError::load(error)));
            if (!response || response->statusCode < 200 || response->statusCode > 299) {
                return completion(Outcome::failure(SubtitleDownloaderError::loadFailed()));
            }
            if (!data) return completion(Outcome::failure(SubtitleDownloaderError::empty()));
            auto text = decode(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
            if (!text) return completion(Outcome::failure(SubtitleDownloaderError::empty()));
            completion(Outcome::success(std::move(*text)));
        });
    task->resume();
}

}  // namespace zuvo
