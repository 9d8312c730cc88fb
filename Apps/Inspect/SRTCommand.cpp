/*
 * Prints the cues of a subtitle file or download as JSON. Both sources end in the same kind of
 * outcome, so the handling of failures and the parsing are written once. A failed outcome is
 * reported twice, as a message on the error stream and as an error object on the output, whereas
 * bad arguments or an unreadable file produce no JSON.
 */
#include "SRTCommand.h"

#include "Packages/Plugins/ZuvoSubtitlePlugin/Downloader/ZuvoSubtitlesDownloader.h"
#include "Packages/Plugins/ZuvoSubtitlePlugin/Parser/SRTSubtitlesParser.h"
#include "LocalFile.h"
#include "Subcommand.h"
#include "TimeoutOption.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <future>
#include <iterator>

namespace zuvo::inspect {
namespace {

using Json = nlohmann::ordered_json;
using Outcome = Result<std::string, SubtitleDownloaderError>;

// Turns the callback into a blocking call. The handler refers to the promise on this stack frame,
// which lives until the result has been taken. It must be called exactly once: a second result
// would throw, and none would block forever.
Outcome download(const Url& url, double timeoutSeconds) {
    std::promise<Outcome> done;
    ZuvoSubtitlesDownloader(net::defaultMaximumBodyBytes, timeoutSeconds).load(url, [&done](Outcome outcome) {
        done.set_value(std::move(outcome));
    });
    return done.get_future().get();
}

}  // namespace

int runSRTCommand(const std::vector<std::string>& givenArguments, std::ostream& out, std::ostream& err) {
    // A copy, because taking the time-out option removes it from the list.
    auto arguments = givenArguments;
    double timeoutSeconds = defaultTimeoutSeconds;
    if (!takeTimeoutOption(arguments, timeoutSeconds) || arguments.size() != 1) {
        err << "usage: zuvo-inspect srt [--timeout SECONDS] FILE|URL\n";
        return exitUsage;
    }
    const std::string& argument = arguments[0];
    const auto url = Url::fromString(argument);
    std::optional<Outcome> outcome;
    if (url && url->scheme() && (*url->scheme() == "http" || *url->scheme() == "https")) {
        outcome = download(*url, timeoutSeconds);
    } else {
        auto body = readLocalFile(url && url->isFileUrl() ? url->path() : argument, err);
        if (!body) return exitUsage;
        auto text = ZuvoSubtitlesDownloader::decode(*body);
        // Text that can't be decoded counts as a failed outcome with exit code 1, unlike an
        // unreadable file, which returned above.
        outcome = text ? Outcome::success(std::move(*text)) : Outcome::failure(SubtitleDownloaderError::empty());
    }
    if (outcome->isFailure()) {
        err << "zuvo-inspect: " << outcome->error().localizedDescription() << "\n";
        out << Json{{"error", outcome->error().caseName()}}.dump(2) << "\n";
        return exitFailure;
    }
    Json cues = Json::array();
    for (const auto& cue : SRTSubtitlesParser::withStandardTimecode().parse(outcome->value())) {
        cues.push_back({{"text", cue.text.str()}, {"start", cue.timecode.start}, {"end", cue.timecode.end}});
    }
    out << cues.dump(2) << "\n";
    return exitOk;
}

}  // namespace zuvo::inspect
