/*
 * Loads a master playlist through the HLS content loader and prints its quality records, or the
 * error, as JSON. The loader answers through a callback, and the calling thread blocks until the
 * result is stored. Logging is set up before the load and drained after it, ahead of any output.
 * Records are streamed one by one, while an error is small enough to be built as a single JSON
 * value.
 */
#include "QualitiesCommand.h"

#include <condition_variable>
#include <mutex>
#include <optional>

#include "Packages/Tech/ZuvoHlsTech/Loader/HlsContentLoader.h"
#include "Core/ZuvoLogger/Logger.h"
#include "Subcommand.h"
#include "TimeoutOption.h"

namespace zuvo::inspect {
namespace {

using Json = nlohmann::ordered_json;
using LoadResult = Result<HlsContentLoader::Records, HlsError>;

// Runs its body once per process, so that a second command in the same process does not add the
// destination again and double each message.
void logToStandardError() {
    static std::once_flag once;
    std::call_once(once, [] {
        Logger::addDestination(std::make_shared<ConsoleLogDestination>("%p: %m", LogLevel::info));
    });
}

// The callback captures these locals by reference, so the wait also keeps them alive until it has
// run. The empty optional stands for "no answer yet", and a failure fills it just as a success
// does.
LoadResult load(const Url& url, double timeoutSeconds) {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<LoadResult> result;
    HlsContentLoader::load(url, timeoutSeconds, [&](LoadResult loaded) {
        std::lock_guard lock(mutex);
        result.emplace(std::move(loaded));
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return result.has_value(); });
    return std::move(*result);
}

}  // namespace

void writeRecord(JsonStream& json, const HlsQualityRecord& record) {
    using RecordType = HlsQualityRecord::RecordType;
    json.beginObject();
    json.member("type", record.type.is<RecordType::Auto>() ? "auto" : "playlist");
    json.member("url", record.type.url().absoluteString());
    json.member("bandwidth", record.bandwidth);
    json.key("resolution");
    json.beginObject();
    json.member("width", record.resolution.width);
    json.member("height", record.resolution.height);
    json.endObject();
    if (record.type.is<RecordType::Auto>()) {
        const auto& data = record.type.get<RecordType::Auto>()->data;
        json.key("data");
        // Views the bytes in place, so the rewritten master isn't first copied into a JSON value.
        json.text({reinterpret_cast<const char*>(data.data()), data.size()});
    }
    json.endObject();
}

// An HTTP error always has both "code" and "description", null when absent. Other cases get
// "underlying" only if they wrap an error.
Json hlsErrorJson(const HlsError& error) {
    Json json = {{"error", error.caseName()}};
    if (error.is<HlsError::Http>()) {
        const auto& http = *error.get<HlsError::Http>();
        json["code"] = http.code ? Json(*http.code) : Json(nullptr);
        json["description"] = http.description ? Json(*http.description) : Json(nullptr);
    } else if (const auto underlying = error.underlyingError()) {
        json["underlying"] = underlying->typeName() == "M3U8Error" ? underlying->description()
                                                                   : underlying->localizedDescription();
    }
    return json;
}

int runQualitiesCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    double timeoutSeconds = defaultTimeoutSeconds;
    std::vector<std::string> inputs = arguments;
    const bool goodOption = takeTimeoutOption(inputs, timeoutSeconds);
    // A plain path such as "master.m3u8" has no scheme and ends in the usage text; this command
    // reads no bare file names.
    const auto url = inputs.size() == 1 ? Url::fromString(inputs[0]) : std::nullopt;
    if (!goodOption || !url || !url->scheme()) {
        err << "usage: zuvo-inspect qualities [--timeout SECONDS] URL\n";
        return exitUsage;
    }
    logToStandardError();
    const auto result = load(*url, timeoutSeconds);
    ZuvoLogger::global().drain();
    if (result.isFailure()) {
        out << hlsErrorJson(result.error()).dump(2) << "\n";
        return exitFailure;
    }
    JsonStream json(out);
    json.beginArray();
    for (const auto& record : result.value()) writeRecord(json, record);
    json.endArray();
    json.flush();
    out << "\n";
    return exitOk;
}

}  // namespace zuvo::inspect
