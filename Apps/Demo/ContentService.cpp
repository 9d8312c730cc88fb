/*
 * Runs a small HTTP server on a loopback port for one sample. start() checks the media folder,
 * registers the routes, binds, and only then starts the listening thread. A client fetches the
 * content description first; its stream, subtitle and statistics URLs lead back to the same
 * server. Handlers run on the server's threads and use the object through `this`, so the
 * destructor joins the listening thread before the members go.
 */
#include "ContentService.h"

#include "AcceptedConnections.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <thread>

namespace zuvo::demo {

// Defined here, so the header needs no httplib. The thread is joinable only once start() has
// succeeded.
struct ContentService::Server {
    httplib::Server http;
    std::thread thread;
};

ContentService::ContentService(std::string mediaDir, StatisticObserver onStatistic)
    : mediaDir_(std::move(mediaDir)), onStatistic_(std::move(onStatistic)), server_(std::make_unique<Server>()) {}

ContentService::~ContentService() {
    // Stopping comes first, so that no new connection is taken while the existing ones are shut
    // down.
    server_->http.stop();
    // The server's threads would otherwise wait out the keep-alive time of the kit's idle
    // connections before they end.
    if (port_ > 0) shutDownAcceptedConnections(port_);
    if (server_->thread.joinable()) server_->thread.join();
}

// Usable only after start() has succeeded: until the bind, port_ is 0 and the result ends in ":0".
std::string ContentService::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string ContentService::sampleDescription() const {
    using Json = nlohmann::json;
    const std::string media = origin() + "/media/";
    const std::string stat = origin() + "/stat/";
    // The name becomes part of the path: "video_load" gives origin +
    // "/stat/video_load?content=zuvo-sample", which the /stat/ routes below match.
    const auto statistic = [&](const char* name, const char* method, const char* body) {
        return Json{{"name", name}, {"url_template", stat + name + "?content=" + kSampleHash},
                    {"start", 0}, {"delay", 0}, {"count", 1}, {"method", method}, {"body", body}};
    };
    const Json description = {
        {"playback", Json::array({Json{{"stream_type", "hls"}, {"stream_url", media + "hls/master.m3u8"},
                                       {"is_live", false}, {"is_video", true}, {"is_audio", true}}})},
        {"stat", Json::array({statistic("video_load", "GET", ""),
                              statistic("video_start", "POST", "{\"event\":\"video_start\"}"),
                              statistic("video_end", "POST", "{\"event\":\"video_end\"}")})},
        {"subtitle", Json::array({Json{{"title", "English"}, {"type", "srt"}, {"url", media + "subtitles/eng.srt"},
                                       {"language", "en"}},
                                  Json{{"title", "Русский"}, {"type", "srt"}, {"url", media + "subtitles/rus.srt"},
                                       {"language", "ru"}}})},
    };
    return description.dump(2);
}

bool ContentService::start() {
    std::error_code ec;
    if (!std::filesystem::is_directory(mediaDir_ + "/hls", ec)) {
        error_ = "no sample media in " + mediaDir_ + " (build the target ZuvoSampleMedia, or give --media DIR)";
        return false;
    }
    auto& http = server_->http;
    // Headers and body go out in separate writes; with Nagle's algorithm on, an answer on a
    // reused connection (the master playlist after the content description) waits 40 ms for
    // the client's delayed ACK.
    http.set_tcp_nodelay(true);
    // The folder's hls/master.m3u8 is thereby served as /media/hls/master.m3u8, the description's
    // stream_url.
    if (!http.set_mount_point("/media", mediaDir_)) {
        error_ = "cannot serve " + mediaDir_;
        return false;
    }
    http.Get(R"(/play/opt/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        if (request.matches[1] != kSampleHash) {
            response.status = 404;
            response.set_content("{\"error\":\"unknown content\"}", "application/json");
            return;
        }
        // Built for each request, because the port in its URLs is not yet bound when this handler
        // is registered.
        response.set_content(sampleDescription(), "application/json");
    });
    const auto statistic = [this](const httplib::Request& request, httplib::Response& response) {
        if (onStatistic_) onStatistic_(request.method, request.target, request.body);
        response.status = 204;
    };
    http.Get(R"(/stat/.*)", statistic);
    http.Post(R"(/stat/.*)", statistic);
    // Bound on the caller's thread, so that start() can report a failure and origin() is right
    // once it returns.
    port_ = http.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        error_ = "cannot listen on 127.0.0.1";
        return false;
    }
    // listen_after_bind() blocks until stop(), hence the separate thread.
    server_->thread = std::thread([this] { server_->http.listen_after_bind(); });
    return true;
}

}  // namespace zuvo::demo
