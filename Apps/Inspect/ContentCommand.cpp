/*
 * Reads a saved answer of the content service from a local file, has `ZuvoProvider` parse it and
 * prints the outcome as indented JSON. `contentJson` builds that document from three small
 * converters, for the content type, the statistics and the subtitles. Results and parse errors go
 * to `out`, usage messages to `err`, and the exit code tells the cases apart.
 */
#include "ContentCommand.h"

#include "Core/ZuvoLogger/Logger.h"
#include "Packages/ZuvoProvider/ZuvoProvider.h"
#include "LocalFile.h"
#include "Subcommand.h"

#include <fstream>
#include <iterator>
#include <mutex>

namespace zuvo::inspect {
namespace {

using Json = nlohmann::ordered_json;

Json contentTypeJson(const ContentType& type) {
    // A pair list with string keys becomes a JSON object, and the ordered type keeps keys in
    // insertion order, so "type" comes first. The branches below add only the fields their case
    // has; raw data is reported by its size, not its bytes.
    Json json = {{"type", type.caseName()}};
    if (auto c = type.get<ContentType::Hls>()) {
        json["url"] = c->url.absoluteString();
        json["autoReduceStalling"] = c->autoReduceStalling;
    } else if (auto c = type.get<ContentType::Mp4>()) {
        json["url"] = c->url.absoluteString();
        json["loop"] = c->loop;
    } else if (auto c = type.get<ContentType::Auto>()) {
        json["url"] = c->url.absoluteString();
    } else if (auto c = type.get<ContentType::Dash>()) {
        json["url"] = c->url.absoluteString();
    } else if (auto c = type.get<ContentType::Raw>()) {
        json["size"] = c->data.size();
    }
    return json;
}

Json statisticJson(const PlayerStatisticRecord& record) {
    auto body = record.body();
    // The "body" key is present even without a body, as null, so readers can rely on it.
    return {{"name", record.name()},
            {"urlTemplate", record.urlTemplate()},
            {"start", record.start()},
            {"delay", record.delay()},
            {"count", record.count()},
            {"method", record.method().rawValue()},
            {"body", body ? Json(*body) : Json(nullptr)}};
}

Json subtitleJson(const PlayerSubtitleRecord& record) {
    return {{"title", record.title()},
            {"type", record.type().rawValue()},
            {"url", record.url()},
            {"language", record.language()}};
}

/// The provider's warnings explain a failure: they go to standard error.
void logWarningsToStandardError() {
    static std::once_flag once;
    // A second run in the same process must not add another destination, which would print each
    // warning twice.
    std::call_once(once, [] {
        Logger::addDestination(std::make_shared<ConsoleLogDestination>("%p: %m", LogLevel::warning));
    });
}

}  // namespace

Json contentJson(const PlayerContent& content) {
    Json statistics = Json::array();
    for (const auto& record : content.statistics()) statistics.push_back(statisticJson(*record));
    Json subtitles = Json::array();
    for (const auto& record : content.subtitles()) subtitles.push_back(subtitleJson(*record));
    return {{"content", contentTypeJson(content.content())}, {"statistics", statistics}, {"subtitles", subtitles}};
}

int runContentCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() != 1) {
        err << "usage: zuvo-inspect content FILE\n";
        return exitUsage;
    }
    auto text = readLocalFile(arguments[0], err);
    if (!text) return exitUsage;
    std::vector<std::uint8_t> body(text->begin(), text->end());
    // The bytes now live in `body`, so the text is released before parsing instead of being held
    // twice.
    text.reset();

    logWarningsToStandardError();
    auto result = ZuvoProvider::handleAnswer(body, nullptr);
    ZuvoLogger::global().drain();
    // A failed parse still yields valid JSON, an object with the error's case name, but returns
    // `exitFailure`; wrong arguments or an unreadable file return `exitUsage` with nothing on
    // `out`.
    if (result.isFailure()) {
        out << Json{{"error", result.error().caseName()}}.dump(2) << "\n";
        return exitFailure;
    }
    out << contentJson(*result.value()).dump(2) << "\n";
    return exitOk;
}

}  // namespace zuvo::inspect
