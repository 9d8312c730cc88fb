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

void logToStandardError() {
    static std::once_flag once;
    std::call_once(once, [] {
        Logger::addDestination(std::make_shared<ConsoleLogDestination>("%p: %m", LogLevel::info));
    });
}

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

Json recordJson(const HlsQualityRecord& record) {
    using RecordType = HlsQualityRecord::RecordType;
    Json json = {{"type", record.type.is<RecordType::Auto>() ? "auto" : "playlist"},
                 {"url", record.type.url().absoluteString()},
                 {"bandwidth", record.bandwidth},
                 {"resolution", {{"width", record.resolution.width}, {"height", record.resolution.height}}}};
    if (record.type.is<RecordType::Auto>()) {
        const auto& data = record.type.get<RecordType::Auto>()->data;
        json["data"] = std::string(data.begin(), data.end());
    }
    return json;
}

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
    Json records = Json::array();
    for (const auto& record : result.value()) records.push_back(recordJson(record));
    out << records.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return exitOk;
}

}  // namespace zuvo::inspect
