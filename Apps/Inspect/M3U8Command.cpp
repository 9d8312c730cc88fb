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

Json segmentJson(const M3U8MediaSegment& segment) {
    return {{"duration", optionalFloatJson(segment.duration)},
            {"sequence", segment.sequence},
            {"subrangeLength", optionalJson(segment.subrangeLength)},
            {"subrangeStart", optionalJson(segment.subrangeStart)},
            {"title", optionalTextJson(segment.title)},
            {"discontinuity", segment.discontinuity},
            {"path", optionalTextJson(segment.path)}};
}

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

struct Document {
    std::string text;
    std::optional<std::string> path;  // for files, read again by the kit's file reader
};

/// The whole transfer, however slowly the server sends, ends within `timeoutSeconds`.
std::optional<std::string> fetch(const Url& url, double timeoutSeconds, std::ostream& err) {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<std::string> text;
    auto configuration = net::SessionConfiguration::defaultConfiguration();
    configuration.timeoutIntervalForRequest = timeoutSeconds;
    configuration.timeoutIntervalForResource = timeoutSeconds;
    const auto session = net::Session::create(configuration);
    session
        ->dataTask(url,
                   [&](std::optional<std::vector<std::uint8_t>> data, std::optional<net::HttpResponse> response,
                       net::NetErrorPtr error) {
                       std::lock_guard lock(mutex);
                       if (error) {
                           err << "zuvo-inspect: " << error->localizedDescription() << " " << url.absoluteString() << "\n";
                       } else if (response && response->statusCode >= 400) {
                           err << "zuvo-inspect: HTTP " << response->statusCode << " "
                               << net::HttpResponse::localizedString(response->statusCode) << " for "
                               << url.absoluteString() << "\n";
                       } else if (data) {
                           text.emplace(data->begin(), data->end());
                       }
                       finished = true;
                       done.notify_all();
                   })
        ->resume();
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    return text;
}

std::optional<Document> readDocument(const std::string& argument, double timeoutSeconds, std::ostream& err) {
    const auto url = Url::fromString(argument);
    if (url && url->scheme() && (*url->scheme() == "http" || *url->scheme() == "https")) {
        auto text = fetch(*url, timeoutSeconds, err);
        if (!text) return std::nullopt;
        if (!isValidUtf8(*text)) {
            err << "zuvo-inspect: the answer of " << argument << " is not UTF-8 text\n";
            return std::nullopt;
        }
        return Document{std::move(*text), std::nullopt};
    }
    const std::string path = url && url->isFileUrl() ? url->path() : argument;
    auto text = readLocalFile(path, err);
    if (!text) return std::nullopt;
    return Document{std::move(*text), path};
}

bool holdsStreamInf(std::string_view text) {
    const auto reader = M3U8StringBufferedReader::borrowing(text);
    while (const auto line = reader->readLine()) {
        if (line->rfind("#EXT-X-STREAM-INF", 0) == 0) return true;
    }
    return false;
}

}  // namespace

Json floatJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

Json mediaPlaylistJson(const M3U8MediaPlaylist& playlist) {
    Json segments = Json::array();
    for (const auto& segment : playlist.segments) segments.push_back(segmentJson(*segment));
    return {{"programId", playlist.programId},
            {"bandwidth", optionalJson(playlist.bandwidth)},
            {"resolution", sizeJson(playlist.resolution)},
            {"path", optionalJson(playlist.path)},
            {"version", optionalJson(playlist.version)},
            {"targetDuration", optionalJson(playlist.targetDuration)},
            {"mediaSequence", optionalJson(playlist.mediaSequence)},
            {"codecs", optionalJson(playlist.codecs)},
            {"frameRate", optionalFloatJson(playlist.frameRate)},
            {"segments", segments},
            {"errors", errorsJson(playlist.errors)}};
}

Json masterJson(const M3U8MasterPlaylist& master) {
    Json playlists = Json::array();
    for (const auto& variant : master.playlists) playlists.push_back(mediaPlaylistJson(*variant));
    Json mediaTypes = Json::array();
    for (const auto& type : master.mediaTypes) mediaTypes.push_back(mediaTypeJson(type));
    Json iframes = Json::array();
    for (const auto& iframe : master.iframes) iframes.push_back(iframeJson(*iframe));
    return {{"playlists", playlists}, {"mediaTypes", mediaTypes}, {"iframes", iframes}, {"errors", errorsJson(master.errors)}};
}

int runM3U8Command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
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
            inputs.push_back(argument);
        }
    }
    if (!goodOption || inputs.size() != 1) {
        err << "usage: zuvo-inspect m3u8 [--master|--media] [--timeout SECONDS] FILE|URL\n";
        return exitUsage;
    }
    const auto document = readDocument(inputs[0], timeoutSeconds, err);
    if (!document) return exitUsage;

    const bool master = forceMaster.value_or(holdsStreamInf(document->text));
    const M3U8ManifestBuilder builder;
    Json json;
    if (master) {
        json = masterJson(*(document->path ? builder.parseMasterPlaylistFromFile(*document->path)
                                           : builder.parseMasterPlaylistFromString(document->text)));
    } else {
        const auto playlist = std::make_shared<M3U8MediaPlaylist>();
        json = mediaPlaylistJson(*(document->path ? builder.parseMediaPlaylistFromFile(*document->path, playlist)
                                                  : builder.parseMediaPlaylistFromString(document->text, playlist)));
    }
    out << json.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return exitOk;
}

}  // namespace zuvo::inspect
