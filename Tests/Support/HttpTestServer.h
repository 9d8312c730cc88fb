#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace zuvo::test {

/// An HTTP server inside the test process, on 127.0.0.1 and an ephemeral port (or a given one).
/// Tests script an answer per path, or serve a directory with Range support, and read back the
/// requests that arrived. Requests for paths with nothing scripted get 404.
///
///     HttpTestServer server;
///     server.answer("/play/opt/abc", HttpTestServer::Answer::json(R"({"playback": []})"));
///     server.answer("/slow", HttpTestServer::Answer::ok("late").delayed(5));
///     server.serveDirectory("/media", sampleDirectory);
///     ... request server.url("/play/opt/abc") ...
///     EXPECT_EQ(server.requests("/play/opt/abc").size(), 1u);
class HttpTestServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Answer {
        int statusCode = 200;
        Headers headers;
        std::string body;
        /// Seconds to wait before answering (or before closing, with `closeConnection`).
        double delaySeconds = 0;
        /// Close the connection without sending a single byte.
        bool closeConnection = false;
        /// Announce the whole body but close the connection after this many bytes of it.
        std::optional<std::size_t> truncateAfter;
        /// Send `body` over and over (chunked, no length announced) until the client goes away
        /// or the server stops, pausing `piecePauseSeconds` before each piece.
        bool repeatsEndlessly = false;
        double piecePauseSeconds = 0;
        /// With `truncateAfter`: instead of closing, send nothing more until the server stops.
        bool stallAtCut = false;

        static Answer ok(std::string body, std::string contentType = "text/plain");
        static Answer json(std::string body);
        static Answer status(int code, std::string body = "");
        static Answer redirect(std::string location, int code = 302);
        static Answer closeWithoutAnswer();
        /// `piece` without end: a runaway answer, or with a pause a trickle that never ends.
        static Answer endless(std::string piece, double pauseSeconds = 0);

        Answer delayed(double seconds) const;
        Answer truncated(std::size_t bytes) const;
        /// Announce the whole body, send this many bytes of it, then stall until the server stops.
        Answer stalled(std::size_t bytes) const;
        Answer withHeader(std::string name, std::string value) const;
    };

    struct ReceivedRequest {
        std::string method;
        /// The path, percent-decoded.
        std::string path;
        /// The raw query, without the "?"; empty when there is none.
        std::string query;
        Headers headers;
        std::string body;

        /// The first header of that name, compared without case.
        std::optional<std::string> header(std::string_view name) const;
    };

    enum class Transport {
        http,
        /// HTTPS with a certificate made up on the spot, which no client trusts.
        httpsSelfSigned,
    };

    /// Starts listening at once; `port` 0 picks a free one.
    explicit HttpTestServer(int port = 0, Transport transport = Transport::http);
    ~HttpTestServer();

    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:PORT" (or "https://...") followed by `pathAndQuery`.
    std::string url(std::string_view pathAndQuery = "") const;

    /// Every request for `path` (the query is not part of it) gets `answer`.
    void answer(const std::string& path, Answer answer);
    /// Requests for `path` get the answers one after another; the last one repeats.
    void answer(const std::string& path, std::vector<Answer> answers);
    /// Each request for `path` gets what `make` returns then (a playlist that changes over time).
    /// `make` runs on a server thread.
    void answer(const std::string& path, std::function<Answer()> make);
    /// Serves the files below `directory` under the URL path prefix `urlPrefix` ("/media"),
    /// answering Range requests with 206. Scripted answers take precedence.
    void serveDirectory(const std::string& urlPrefix, const std::filesystem::path& directory);
    /// Served files trickle out at about `bytesPerSecond` each (0: as fast as possible).
    void throttle(std::size_t bytesPerSecond) { bytesPerSecond_ = bytesPerSecond; }

    /// The requests received so far, in arrival order (all, or those for one path).
    std::vector<ReceivedRequest> requests() const;
    std::vector<ReceivedRequest> requests(const std::string& path) const;
    /// Waits (on the wall clock) until `count` requests for `path` have arrived.
    bool waitForRequests(const std::string& path, std::size_t count, double timeoutSeconds) const;
    /// Drops the requests received so far, so that a server running for hours keeps its memory.
    void forgetRequests();
    /// Scripted paths that no request has asked for yet: a test that scripts an answer usually
    /// expects this to be empty at its end.
    std::vector<std::string> unrequestedPaths() const;

    /// A port on 127.0.0.1 that nothing listens on at the moment of the call.
    static int unusedPort();

private:
    struct Script {
        std::vector<Answer> answers;
        std::function<Answer()> make;
        std::size_t served = 0;
    };

    void handle(const httplib::Request& request, httplib::Response& response);
    std::optional<Answer> nextScriptedAnswer(const std::string& path);
    bool serveFile(const httplib::Request& request, httplib::Response& response);
    /// Waits for `seconds`; false when the server stops meanwhile.
    bool waitFor(double seconds);
    void closeConnection(int remotePort);

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    Transport transport_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    std::atomic<std::size_t> bytesPerSecond_{0};

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, Script> scripts_;
    std::vector<std::pair<std::string, std::filesystem::path>> directories_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace zuvo::test
