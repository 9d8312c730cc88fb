/*
 * Decodes a JSON body in two stages. First `decodeResponse` reads the document into plain structs
 * through `KeyedObject`, which throws at the first missing, null or wrongly typed value. Then
 * `decodeZuvoContent` picks the stream, converts the raw records and chooses the content type. A
 * malformed field in one record therefore fails the whole body, while an unknown method or
 * subtitle type drops just that record.
 */
#include "Packages/ZuvoProvider/ZuvoContentDecoder.h"

#include "Core/ZuvoLogger/Logger.h"
#include "Packages/ZuvoProvider/DecodingError.h"
#include "Packages/ZuvoProvider/SnakeCaseKeys.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo {
namespace {

using Json = nlohmann::ordered_json;
using Kind = DecodingError::Kind;

const Logger& log() {
    static const Logger logger{"ZuvoProvider"};
    return logger;
}

/// Raised inside the decoder only; `decodeZuvoContent` turns it into a result.
struct DecodingFailure {
    DecodingError error;
};

// Marked as not returning, so callers such as `integer` may end with it and need no return value
// after it.
[[noreturn]] void fail(Kind kind, const std::string& path, const std::string& detail) {
    throw DecodingFailure{DecodingError(kind, path, detail)};
}

/// One JSON object with its keys converted from snake case; the first of two keys that convert
/// to the same name wins.
class KeyedObject {
public:
    // The fields point into `value` and copy nothing, so the JSON document must outlive this
    // object; `decodeResponse` keeps it in a local until the fields have been copied out.
    KeyedObject(const Json& value, std::string path) : path_(std::move(path)) {
        if (value.is_null()) fail(Kind::valueNotFound, path_, "an object");
        if (!value.is_object()) fail(Kind::typeMismatch, path_, "an object");
        // `try_emplace` leaves an existing entry alone. Since `ordered_json` keeps the document's
        // order, "stream_url" followed by "streamUrl" keeps the value of "stream_url".
        for (const auto& [key, member] : value.items()) fields_.try_emplace(convertFromSnakeCase(key), &member);
    }

    std::string string(const std::string& key) const {
        const Json& value = require(key, "a string");
        if (!value.is_string()) fail(Kind::typeMismatch, pathOf(key), "a string");
        return value.get<std::string>();
    }

    bool boolean(const std::string& key) const {
        const Json& value = require(key, "a boolean");
        if (!value.is_boolean()) fail(Kind::typeMismatch, pathOf(key), "a boolean");
        return value.get<bool>();
    }

    double number(const std::string& key) const {
        const Json& value = require(key, "a number");
        // Integers pass this test too, so 5 is read as 5.0.
        if (!value.is_number()) fail(Kind::typeMismatch, pathOf(key), "a number");
        return value.get<double>();
    }

    long integer(const std::string& key) const {
        const Json& value = require(key, "an integer");
        if (value.is_number_integer()) return value.get<long>();
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<long>::max())
            return static_cast<long>(value.get<std::uint64_t>());
        // A value such as 2.5 leaves this block and ends in the type mismatch below. The bound
        // lies just under 2^63, so that the cast fits a 64-bit `long`.
        if (value.is_number_float()) {
            double number = value.get<double>();
            // An integral number written with a fraction or exponent (2.0, 1e3) is still an integer.
            if (std::trunc(number) == number && std::abs(number) < 9.2e18) return static_cast<long>(number);
        }
        fail(Kind::typeMismatch, pathOf(key), "an integer");
    }

    template <class F>
    auto array(const std::string& key, F decodeElement) const {
        const Json& value = require(key, "an array");
        if (!value.is_array()) fail(Kind::typeMismatch, pathOf(key), "an array");
        // The element type is whatever the callback returns. The expression inside `decltype` is
        // never run; it only names a call for the compiler to inspect.
        std::vector<decltype(decodeElement(KeyedObject(Json::object(), "")))> elements;
        elements.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Each element must itself be an object, or the `KeyedObject` constructor throws. The
            // index goes into the path, so the second playback record is reported as
            // "Response.playback[1]".
            elements.push_back(decodeElement(KeyedObject(value[i], pathOf(key) + "[" + std::to_string(i) + "]")));
        }
        return elements;
    }

private:
    // Tells a missing key from a null value. A missing "playback" is reported at "Response" with
    // the key as detail; a null one is reported at "Response.playback" with the expected type.
    const Json& require(const std::string& key, const char* expected) const {
        auto found = fields_.find(key);
        if (found == fields_.end()) fail(Kind::keyNotFound, path_, "\"" + key + "\"");
        if (found->second->is_null()) fail(Kind::valueNotFound, pathOf(key), expected);
        return *found->second;
    }
    std::string pathOf(const std::string& key) const { return path_ + "." + key; }

    std::string path_;
    std::map<std::string, const Json*> fields_;
};

struct PlaybackRecord {
    std::string streamUrl;
};

struct RawStatistic {
    std::string name, urlTemplate;
    double start, delay;
    long count;
    std::string method, body;
};

struct RawSubtitle {
    std::string title, type, url, language;
};

struct Response {
    std::vector<PlaybackRecord> playback;
    std::vector<RawStatistic> stat;
    std::vector<RawSubtitle> subtitle;
};

Response decodeResponse(const std::vector<std::uint8_t>& body) {
    Json document;
    try {
        document = Json::parse(body.begin(), body.end());
    } catch (const Json::exception& error) {
        // Turns the library's exception into the decoder's own, so that `decodeZuvoContent` has a
        // single type to catch.
        fail(Kind::dataCorrupted, "Response", error.what());
    }
    KeyedObject root(document, "Response");
    Response response;
    response.playback = root.array("playback", [](const KeyedObject& record) {
        // The result is dropped on purpose here and for the three booleans below: the reads only
        // enforce that the fields exist with the right type.
        record.string("streamType");
        PlaybackRecord playback{record.string("streamUrl")};
        record.boolean("isLive");
        record.boolean("isVideo");
        record.boolean("isAudio");
        return playback;
    });
    response.stat = root.array("stat", [](const KeyedObject& record) {
        // Braced initializers run from left to right, so with several bad fields the first one in
        // this order is reported.
        return RawStatistic{record.string("name"),   record.string("urlTemplate"), record.number("start"),
                            record.number("delay"),  record.integer("count"),      record.string("method"),
                            record.string("body")};
    });
    response.subtitle = root.array("subtitle", [](const KeyedObject& record) {
        return RawSubtitle{record.string("title"), record.string("type"), record.string("url"),
                           record.string("language")};
    });
    return response;
}

std::vector<PlayerStatisticRecordPtr> statisticRecords(const std::vector<RawStatistic>& raw) {
    std::vector<PlayerStatisticRecordPtr> records;
    for (const auto& stat : raw) {
        // Upper-cased before the lookup, so "post" and "POST" give the same result.
        auto method = HTTPMethod::fromRawValue(asciiUppercased(stat.method));
        // Drops the record without a log entry, unlike an unknown subtitle type.
        if (!method) continue;
        std::optional<std::string> body;
        // The field is required in the JSON, so an empty string is how the service can say that
        // there is no body.
        if (!stat.body.empty()) body = stat.body;
        records.push_back(std::make_shared<ZuvoContent::StatisticRecord>(stat.name, stat.urlTemplate, stat.start,
                                                                          stat.delay, stat.count, *method, body));
    }
    return records;
}

std::vector<PlayerSubtitleRecordPtr> subtitleRecords(const std::vector<RawSubtitle>& raw) {
    std::vector<PlayerSubtitleRecordPtr> records;
    for (const auto& subtitle : raw) {
        auto type = SubtitleType::fromRawValue(asciiUppercased(subtitle.type));
        if (!type) {
            log().warning("ZuvoProvider.parse.subtitleType.failed", {subtitle.type});
            // Skips just this record; the ones after it are still converted.
            continue;
        }
        records.push_back(
            std::make_shared<ZuvoContent::SubtitleRecord>(subtitle.title, *type, subtitle.url, subtitle.language));
    }
    return records;
}

}  // namespace

ZuvoContentResult decodeZuvoContent(const std::vector<std::uint8_t>& body) {
    Response response;
    try {
        response = decodeResponse(body);
    } catch (const DecodingFailure& failure) {
        // The exact path and reason go to the log only; the caller gets the general casting error.
        log().warning("ZuvoProvider.parse.failed", {"Response", failure.error.localizedDescription()});
        return ZuvoContentResult::failure(ProviderError::casting("Response"));
    }

    // Only the first playback record counts. An empty list and a URL that does not parse both end
    // as `noPlayable`, even if a later record has a usable stream.
    auto streamUrl = response.playback.empty() ? std::nullopt : Url::fromString(response.playback.front().streamUrl);
    if (!streamUrl) {
        log().warning("ZuvoProvider.parse.playable.failed");
        return ZuvoContentResult::failure(ProviderError::noPlayable());
    }
    auto statistics = statisticRecords(response.stat);
    auto subtitles = subtitleRecords(response.subtitle);

    const std::string& text = streamUrl->absoluteString();
    std::optional<ContentType> content;
    // The test is case-sensitive and looks at the end of the whole URL, query included: "a.mp4"
    // matches, while "a.MP4" and "a.mp4?x=1" end as unsupported.
    if (text.ends_with("mp4")) {
        content = ContentType::mp4(*streamUrl, false);
    } else if (text.ends_with("m3u8")) {
        content = ContentType::hls(*streamUrl, true);
    } else {
        return ZuvoContentResult::failure(ProviderError::unsupported());
    }
    return ZuvoContentResult::success(
        std::make_shared<const ZuvoContent>(std::move(*content), std::move(statistics), std::move(subtitles)));
}

}  // namespace zuvo
