/*
 * Turns an M3U8 playlist, local or downloaded, into JSON on the output stream. The text is first
 * scanned to tell a master from a media playlist, then the kit's parser builds the model, and the
 * write functions walk that model and send it through one JsonStream. A download is parsed from
 * memory, while a local file is handed to the parser by path. The network answers through a
 * callback, so the calling thread blocks until the callback has run. Reasons for a missing
 * document go to the error stream, and nothing is then printed as JSON.
 */
#include "M3U8Command.h"

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

#include "Core/ZuvoFoundation/Text/TextDecoding.h"
#include "Packages/M3U8Handler/Parser/M3U8ManifestBuilder.h"
#include "Packages/M3U8Handler/Parser/M3U8Text.h"
#include "Packages/M3U8Handler/Readers/M3U8StringBufferedReader.h"
#include "Platform/Net/Session.h"
#include "JsonStream.h"
#include "LocalFile.h"
#include "Subcommand.h"
#include "TimeoutOption.h"

namespace zuvo::inspect {
namespace {

using Json = nlohmann::ordered_json;

template <class T>
Json optionalJson(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

Json optionalTextJson(const std::optional<M3U8String>& value) { return value ? Json(value->str()) : Json(nullptr); }

Json optionalFloatJson(const std::optional<float>& value) { return value ? floatJson(*value) : Json(nullptr); }

Json sizeJson(const Size& size) { return {{"width", size.width}, {"height", size.height}}; }

Json errorsJson(const std::vector<M3U8Error>& errors) {
    Json list = Json::array();
    for (const auto& error : errors) list.push_back(error.description());
    return list;
}

// Each member goes straight to the stream, so no JSON object is built for the segment as a whole.
// The order of the calls is the order of the fields in the output.
void writeSegment(JsonStream& json, const M3U8MediaSegment& segment) {
    json.beginObject();
    json.member("duration", optionalFloatJson(segment.duration));
    json.member("sequence", segment.sequence);
    json.member("subrangeLength", optionalJson(segment.subrangeLength));
    json.member("subrangeStart", optionalJson(segment.subrangeStart));
    json.member("title", optionalTextJson(segment.title));
    json.member("discontinuity", segment.discontinuity);
    json.member("path", optionalTextJson(segment.path));
    json.endObject();
}

// Whatever is not audio is read as subtitles, and the pointer is dereferenced without a check, so
// a further kind of media type needs its own branch ahead of that line.
Json mediaTypeJson(const M3U8MediaType& type) {
    if (type.is<M3U8MediaType::Audio>()) {
        const auto& a = *type.get<M3U8MediaType::Audio>();
        return {{"type", "audio"},          {"groupID", a.groupID},     {"language", a.language},
                {"name", a.name},           {"autoselect", a.autoselect}, {"byDefault", a.byDefault},
                {"uri", a.uri}};
    }
    const auto& s = *type.get<M3U8MediaType::Subtitles>();
    return {{"type", "subtitles"},      {"groupID", s.groupID},       {"language", s.language},
            {"name", s.name},           {"autoselect", s.autoselect}, {"byDefault", s.byDefault},
            {"forced", s.forced},       {"uri", s.uri}};
}

Json iframeJson(const M3U8MediaIFrame& iframe) {
    return {{"averageBandwidth", iframe.averageBandwidth()},
            {"bandwidth", iframe.bandwidth()},
            {"codecs", iframe.codecs()},
            {"resolution", sizeJson(iframe.resolution())},
            {"urlPath", optionalJson(iframe.urlPath())}};
}

// Stops at the first matching line, but reads a media playlist to its end. Searching backwards
// from position 0 tests only the start of the line, so "#EXT-X-STREAM-INF:BANDWIDTH=1" matches and
// "#EXT-X-I-FRAME-STREAM-INF:..." does not.
bool holdsStreamInf(std::string_view text) {
    const auto reader = M3U8StringBufferedReader::borrowing(text);
    while (const auto line = reader->readLine()) {
        if (line->rfind("#EXT-X-STREAM-INF", 0) == 0) return true;
    }
    return false;
}

/// The text to parse: a downloaded body, or the file at `path`, which the kit's file reader
/// reads again in pieces (its whole text is only looked at, then let go before the parse).
struct Document {
    // Only one source is in use: a download fills the body and leaves the path absent, a local
    // file sets the path and leaves the body empty. Whether the path is set decides how the
    // document is parsed.
    std::vector<std::uint8_t> body;
    std::optional<std::string> path;
    bool holdsStreamInf = false;

    // A view into the body, valid only as long as the body is left unchanged.
    std::string_view text() const { return {reinterpret_cast<const char*>(body.data()), body.size()}; }
};

/// The whole transfer, however slowly the server sends, ends within `timeoutSeconds`.
std::optional<std::vector<std::uint8_t>> fetch(const Url& url, double timeoutSeconds, std::ostream& err) {
    // The completion handler captures these locals by reference, so this function must not return
    // before the handler has run. A separate flag marks that moment, because the body also stays
    // absent after an error.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<std::vector<std::uint8_t>> body;
    auto configuration = net::SessionConfiguration::defaultConfiguration();
    configuration.timeoutIntervalForRequest = timeoutSeconds;
    configuration.timeoutIntervalForResource = timeoutSeconds;
    const auto session = net::Session::create(configuration);
    session
        ->dataTask(url,
                   [&](std::optional<std::vector<std::uint8_t>> data, std::optional<net::HttpResponse> response,
                       net::NetErrorPtr error) {
                       // Held until the handler ends, notification included. The waiting thread
                       // can't leave its wait and destroy the mutex and the condition variable
                       // while the handler still uses them.
                       std::lock_guard lock(mutex);
                       // A transport error comes first, then the status, and only then the data: a
                       // 404 with an HTML page as its body is reported as an HTTP error and the
                       // page is dropped.
                       if (error) {
                           err << "zuvo-inspect: " << error->localizedDescription() << " " << url.absoluteString() << "\n";
                       } else if (response && response->statusCode >= 400) {
                           err << "zuvo-inspect: HTTP " << response->statusCode << " "
                               << net::HttpResponse::localizedString(response->statusCode) << " for "
                               << url.absoluteString() << "\n";
                       } else if (data) {
                           body = std::move(data);
                       }
                       finished = true;
                       done.notify_all();
                   })
        ->resume();
    std::unique_lock lock(mutex);
    // The condition covers a handler that finished before the wait began, as well as spurious
    // wake-ups.
    done.wait(lock, [&] { return finished; });
    return body;
}

// Only http and https are fetched. A file URL is reduced to its path, and any other argument, such
// as "list.m3u8", is taken as a path as it stands. When the result is absent, the caller adds no
// message of its own.
std::optional<Document> readDocument(const std::string& argument, double timeoutSeconds, std::ostream& err) {
    const auto url = Url::fromString(argument);
    if (url && url->scheme() && (*url->scheme() == "http" || *url->scheme() == "https")) {
        auto body = fetch(*url, timeoutSeconds, err);
        if (!body) return std::nullopt;
        Document document{std::move(*body), std::nullopt};
        // Only a downloaded body is checked here; the bytes of a local file are scanned as they
        // are.
        if (!isValidUtf8(document.text())) {
            err << "zuvo-inspect: the answer of " << argument << " is not UTF-8 text\n";
            return std::nullopt;
        }
        // Set after construction, because the scan needs the body already in its place in the
        // document.
        document.holdsStreamInf = holdsStreamInf(document.text());
        return document;
    }
    const std::string path = url && url->isFileUrl() ? url->path() : argument;
    auto text = readLocalFile(path, err);
    if (!text) return std::nullopt;
    return Document{{}, path, holdsStreamInf(*text)};
}

}  // namespace

// Widening the float directly would show its rounding error: 0.1f becomes 0.10000000149011612. Its
// shortest text is "0.1", and reading that back as a double gives a number that prints as 0.1.
// Infinity and NaN have no JSON form, hence null.
Json floatJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // The conversion above writes no terminating zero, which strtod needs, so the characters pass
    // through a string.
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

// Serves both a media playlist on its own and each variant inside a master, since the stream keeps
// track of the depth. Every begin needs its matching end, and a key must come directly before the
// array it names. Without segments the array prints as [].
void writeMediaPlaylist(JsonStream& json, const M3U8MediaPlaylist& playlist) {
    json.beginObject();
    json.member("programId", playlist.programId);
    json.member("bandwidth", optionalJson(playlist.bandwidth));
    json.member("resolution", sizeJson(playlist.resolution));
    json.member("path", optionalJson(playlist.path));
    json.member("version", optionalJson(playlist.version));
    json.member("targetDuration", optionalJson(playlist.targetDuration));
    json.member("mediaSequence", optionalJson(playlist.mediaSequence));
    json.member("codecs", optionalJson(playlist.codecs));
    json.member("frameRate", optionalFloatJson(playlist.frameRate));
    json.key("segments");
    json.beginArray();
    for (const auto& segment : playlist.segments) writeSegment(json, *segment);
    json.endArray();
    json.member("errors", errorsJson(playlist.errors));
    json.endObject();
}

// Variants may be large and are streamed member by member. Media types and iframes are small, so
// each is built as a JSON value and written whole.
void writeMaster(JsonStream& json, const M3U8MasterPlaylist& master) {
    json.beginObject();
    json.key("playlists");
    json.beginArray();
    for (const auto& variant : master.playlists) writeMediaPlaylist(json, *variant);
    json.endArray();
    json.key("mediaTypes");
    json.beginArray();
    for (const auto& type : master.mediaTypes) json.value(mediaTypeJson(type));
    json.endArray();
    json.key("iframes");
    json.beginArray();
    for (const auto& iframe : master.iframes) json.value(iframeJson(*iframe));
    json.endArray();
    json.member("errors", errorsJson(master.errors));
    json.endObject();
}

namespace {

/// Parses the document as the kind asked for, lets its text go, and writes the model.
void printDocument(Document document, bool master, std::ostream& out) {
    const M3U8ManifestBuilder builder;
    JsonStream json(out);
    if (master) {
        const auto parsed = document.path ? builder.parseMasterPlaylistFromFile(*document.path)
                                          : builder.parseMasterPlaylistFromString(document.text());
        document.body = {};
        writeMaster(json, *parsed);
    } else {
        // The media parser fills an object handed to it, while the master parser returns its own.
        const auto playlist = std::make_shared<M3U8MediaPlaylist>();
        if (document.path) {
            builder.parseMediaPlaylistFromFile(*document.path, playlist);
        } else {
            builder.parseMediaPlaylistFromString(document.text(), playlist);
        }
        document.body = {};
        writeMediaPlaylist(json, *playlist);
    }
    // The newline bypasses the JSON stream, so the text still pending there must go out first, or
    // the newline would land before the end of the document.
    json.flush();
    out << "\n";
}

}  // namespace

int runM3U8Command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Absent means that neither option was given. With both, the later one wins.
    std::optional<bool> forceMaster;
    double timeoutSeconds = defaultTimeoutSeconds;
    std::vector<std::string> options = arguments;
    const bool goodOption = takeTimeoutOption(options, timeoutSeconds);
    std::vector<std::string> inputs;
    for (const auto& argument : options) {
        if (argument == "--master") {
            forceMaster = true;
        } else if (argument == "--media") {
            forceMaster = false;
        } else {
            // An unknown option also lands here. Together with a file it makes two inputs, which
            // ends in the usage text.
            inputs.push_back(argument);
        }
    }
    if (!goodOption || inputs.size() != 1) {
        err << "usage: zuvo-inspect m3u8 [--master|--media] [--timeout SECONDS] FILE|URL\n";
        return exitUsage;
    }
    auto document = readDocument(inputs[0], timeoutSeconds, err);
    if (!document) return exitUsage;
    // An explicit option outranks the scan: --media reads a document with a stream tag as a media
    // playlist all the same.
    const bool master = forceMaster.value_or(document->holdsStreamInf);
    printDocument(std::move(*document), master, out);
    // Parse errors appear in the "errors" lists of the output and don't change the exit code.
    return exitOk;
}

}  // namespace zuvo::inspect
