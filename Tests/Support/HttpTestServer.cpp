/*
 * Runs a real HTTP or HTTPS server on a thread of the test process and answers from scripts or
 * from files on disk. Each request is recorded first, then matched against the scripted answers,
 * then against the served directories, and otherwise gets 404. Test threads and server threads
 * share the scripts, directories and request log under one mutex, and one condition variable
 * signals both new requests and shutdown. Delays, throttling and stalls all wait on that variable,
 * so the destructor can cut them short. Connections are dropped by looking up this process's own
 * sockets by port.
 */
#include "Support/HttpTestServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "Core/ZuvoFoundation/Text/StringHelpers.h"

namespace zuvo::test {
namespace {

std::string mimeType(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".m3u8", "application/vnd.apple.mpegurl"},
        {".ts", "video/mp2t"},
        {".mp4", "video/mp4"},
        {".m4s", "video/iso.segment"},
        {".aac", "audio/aac"},
        {".srt", "application/x-subrip"},
        {".vtt", "text/vtt"},
        {".json", "application/json"},
        {".txt", "text/plain"},
    };
    // The lookup is case-sensitive and uses the last extension only: "seg1.ts" gives video/mp2t,
    // while "SEG1.TS" falls back to the generic type.
    auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

// Returns the IPv4 port of the descriptor's own end, or of the far end with `peer`. Files, pipes,
// unconnected peers and other address families give -1, so callers can pass in any descriptor.
int localPort(int fd, bool peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    int result = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                      : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (result != 0 || address.ss_family != AF_INET) return -1;
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

/// Calls `visit` with every file descriptor this process has open.
void forEachOpenDescriptor(const std::function<void(int)>& visit) {
    // With an error code, a directory that cannot be opened yields an empty loop instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = 0;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        visit(fd);
    }
}

/// Shuts down the server-side sockets of this process on `serverPort` (all of them, or the
/// one connected to `remotePort`). httplib gives handlers no access to their socket, so the
/// sockets are found by their addresses.
void shutdownServerSockets(int serverPort, std::optional<int> remotePort) {
    forEachOpenDescriptor([&](int fd) {
        // A client in this same process has the server port as its peer, not as its local port, so
        // its own descriptor is passed over here.
        if (localPort(fd, false) != serverPort) return;
        int peer = localPort(fd, true);
        // The listening socket has no peer and is skipped; closing that one is left to the
        // server's stop().
        if (peer < 0 || (remotePort && peer != *remotePort)) return;
        // Shutdown ends the traffic but keeps the descriptor open, so httplib still closes it
        // itself and the number cannot be reused under it.
        shutdown(fd, SHUT_RDWR);
    });
}

/// httplib listens with a backlog of 5, so a burst of connections loses SYNs and the clients
/// retry only a second later. Listening again on the same socket widens the backlog.
void widenListenBacklog(int serverPort) {
    forEachOpenDescriptor([&](int fd) {
        int listening = 0;
        socklen_t length = sizeof(listening);
        // Only listening sockets pass; calling listen on a connected one would fail.
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || !listening) return;
        if (localPort(fd, false) == serverPort) listen(fd, SOMAXCONN);
    });
}

/// An HTTPS server for 127.0.0.1 whose certificate signs itself.
std::unique_ptr<httplib::Server> makeSelfSignedServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (!key || !certificate) throw std::runtime_error("HttpTestServer: no key or certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Starting a minute in the past tolerates small clock differences. The end is an hour after
    // creation, so a server kept longer presents an expired certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // Issuer equal to subject, together with signing by its own key, is what makes the certificate
    // self-signed.
    X509_set_issuer_name(certificate, name);
    // The signature covers the fields set above, so it has to come after them.
    X509_sign(certificate, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(certificate, key);
    // The TLS context holds its own references to both objects, so ours are released here.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return server;
}

// Compares whole segments: "a/../b" is refused, while "a..b/c" passes. A trailing slash just adds
// an empty last segment.
bool hasParentSegment(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

HttpTestServer::Answer HttpTestServer::Answer::ok(std::string body, std::string contentType) {
    Answer answer;
    answer.body = std::move(body);
    answer.headers.emplace_back("Content-Type", std::move(contentType));
    return answer;
}

HttpTestServer::Answer HttpTestServer::Answer::json(std::string body) {
    return ok(std::move(body), "application/json");
}

HttpTestServer::Answer HttpTestServer::Answer::status(int code, std::string body) {
    Answer answer = ok(std::move(body));
    answer.statusCode = code;
    return answer;
}

// Sets no body or content type; a client needs only the status and Location.
HttpTestServer::Answer HttpTestServer::Answer::redirect(std::string location, int code) {
    Answer answer;
    answer.statusCode = code;
    answer.headers.emplace_back("Location", std::move(location));
    return answer;
}

HttpTestServer::Answer HttpTestServer::Answer::closeWithoutAnswer() {
    Answer answer;
    answer.closeConnection = true;
    return answer;
}

HttpTestServer::Answer HttpTestServer::Answer::endless(std::string piece, double pauseSeconds) {
    // A type the server does not compress, so each piece leaves as soon as it is written.
    Answer answer = ok(std::move(piece), "application/octet-stream");
    answer.repeatsEndlessly = true;
    answer.piecePauseSeconds = pauseSeconds;
    return answer;
}

// The modifiers work on a copy, so they chain and one base answer can serve several scripts.
HttpTestServer::Answer HttpTestServer::Answer::delayed(double seconds) const {
    Answer answer = *this;
    answer.delaySeconds = seconds;
    return answer;
}

HttpTestServer::Answer HttpTestServer::Answer::truncated(std::size_t bytes) const {
    Answer answer = *this;
    answer.truncateAfter = bytes;
    return answer;
}

HttpTestServer::Answer HttpTestServer::Answer::stalled(std::size_t bytes) const {
    Answer answer = truncated(bytes);
    answer.stallAtCut = true;
    return answer;
}

// Appends and never replaces. A Content-Type added after the one from ok() still wins, because
// handle keeps the last it meets.
HttpTestServer::Answer HttpTestServer::Answer::withHeader(std::string name, std::string value) const {
    Answer answer = *this;
    answer.headers.emplace_back(std::move(name), std::move(value));
    return answer;
}

std::optional<std::string> HttpTestServer::ReceivedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringAsciiCase(key, name)) return value;
    }
    return std::nullopt;
}

HttpTestServer::HttpTestServer(int port, Transport transport)
    : server_(transport == Transport::http ? std::make_unique<httplib::Server>() : makeSelfSignedServer()),
      transport_(transport) {
    // A client that goes away mid-answer must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // Enough workers for many answers held back by delays at once.
    server_->new_task_queue = [] { return new httplib::ThreadPool(48); };
    server_->set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);

    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else if (server_->bind_to_port("127.0.0.1", port)) {
        // If binding fails, port_ keeps its initial 0, so the check below covers both branches.
        port_ = port;
    }
    if (port_ <= 0) throw std::runtime_error("HttpTestServer: cannot bind 127.0.0.1");
    // The socket must already be bound, since it is found by its port.
    widenListenBacklog(port_);
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        // Lets the constructor's wait end even if the accept loop returns without ever being seen
        // running.
        listenEnded_ = true;
    });
    // httplib's stop() does nothing before the accept loop runs: wait for it, so that a server
    // destroyed at once still stops.
    while (!server_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpTestServer::~HttpTestServer() {
    {
        // Set under the lock, so a waiter cannot check the flag, miss the notification and then
        // sleep on.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes handlers held in delays, throttles or stalls; otherwise their workers would keep the
    // join below waiting.
    changed_.notify_all();
    server_->stop();
    // Idle keep-alive connections would hold the worker threads for seconds.
    shutdownServerSockets(port_, std::nullopt);
    if (thread_.joinable()) thread_.join();
}

std::string HttpTestServer::url(std::string_view pathAndQuery) const {
    const char* scheme = transport_ == Transport::http ? "http" : "https";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

void HttpTestServer::answer(const std::string& path, Answer answer) {
    this->answer(path, std::vector<Answer>{std::move(answer)});
}

void HttpTestServer::answer(const std::string& path, std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier script for the path, so its served count starts again at zero.
    scripts_[path] = Script{std::move(answers), 0};
}

void HttpTestServer::answer(const std::string& path, std::function<Answer()> make) {
    std::lock_guard lock(mutex_);
    scripts_[path] = Script{{}, std::move(make), 0};
}

void HttpTestServer::serveDirectory(const std::string& urlPrefix,
                                    const std::filesystem::path& directory) {
    std::lock_guard lock(mutex_);
    // Prefixes are tried in the order they were added.
    directories_.emplace_back(urlPrefix, directory);
}

std::vector<HttpTestServer::ReceivedRequest> HttpTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<HttpTestServer::ReceivedRequest> HttpTestServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<ReceivedRequest> matching;
    for (const auto& request : received_) {
        // Compares with the decoded path without its query, so "/a?x=1" is found under "/a".
        if (request.path == path) matching.push_back(request);
    }
    return matching;
}

bool HttpTestServer::waitForRequests(const std::string& path, std::size_t count,
                                     double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    // handle notifies after recording each request, which rechecks the count. Returns false if the
    // time runs out first. Requests dropped by forgetRequests no longer count.
    return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] {
        return static_cast<std::size_t>(std::count_if(received_.begin(), received_.end(),
                                                      [&](const auto& r) { return r.path == path; })) >=
               count;
    });
}

std::vector<std::string> HttpTestServer::unrequestedPaths() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    for (const auto& [path, script] : scripts_) {
        // A path scripted with an empty answer list stays here even after requests, because
        // nothing was served from it.
        if (script.served == 0) paths.push_back(path);
    }
    return paths;
}

int HttpTestServer::unusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; the choice is read back before the socket closes. Nothing
    // reserves the port afterwards, so it should be used soon.
    address.sin_port = 0;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) port = localPort(fd, false);
    close(fd);
    if (port <= 0) throw std::runtime_error("HttpTestServer: no free port");
    return port;
}

void HttpTestServer::forgetRequests() {
    std::lock_guard lock(mutex_);
    received_.clear();
    // clear() alone keeps the capacity; this asks for the memory back. The served counts of the
    // scripts are untouched.
    received_.shrink_to_fit();
}

// Runs on httplib's worker threads, several at once. The request is recorded before any delay, so
// waitForRequests can see one whose answer is still held back.
void HttpTestServer::handle(const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest received{request.method, request.path, "", {}, request.body};
    // The query comes from the raw target, so its percent-encoding survives: "/a?x=%20" records
    // "x=%20".
    if (auto mark = request.target.find('?'); mark != std::string::npos) {
        received.query = request.target.substr(mark + 1);
    }
    for (const auto& [name, value] : request.headers) received.headers.emplace_back(name, value);
    {
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(received));
    }
    changed_.notify_all();

    auto answer = nextScriptedAnswer(request.path);
    if (!answer) {
        if (!serveFile(request, response)) response.status = 404;
        return;
    }
    // A delay cut short means the server is stopping, so the scripted answer is abandoned.
    if (answer->delaySeconds > 0 && !waitFor(answer->delaySeconds)) {
        response.status = 503;
        return;
    }
    if (answer->closeConnection) {
        // The client's port singles out this one connection. The status set next has no open
        // socket left to travel on.
        closeConnection(request.remote_port);
        response.status = 500;
        return;
    }
    response.status = answer->statusCode;
    std::string contentType = "text/plain";
    for (const auto& [name, value] : answer->headers) {
        // Kept apart because the body calls below take the type as an argument.
        if (equalsIgnoringAsciiCase(name, "Content-Type")) {
            contentType = value;
        } else {
            response.set_header(name, value);
        }
    }
    if (answer->repeatsEndlessly) {
        response.set_chunked_content_provider(
            contentType, [this, piece = answer->body, pause = answer->piecePauseSeconds](std::size_t, httplib::DataSink& sink) {
                // Returning false (the client left, or the server stops) ends the answer.
                return (pause <= 0 || waitFor(pause)) && sink.write(piece.data(), piece.size());
            });
        return;
    }
    if (answer->truncateAfter) {
        // The provider runs after this method has returned and `answer` is gone, so it shares
        // ownership of the body.
        auto body = std::make_shared<std::string>(answer->body);
        // A 10-byte body cut at 4 announces 10, sends 4 at offset 0 and fails at offset 4. A cut
        // beyond the end is clamped to the size, so the body goes out whole.
        std::size_t cut = std::min(*answer->truncateAfter, body->size());
        bool stall = answer->stallAtCut;
        response.set_content_provider(body->size(), contentType,
                                      [this, body, cut, stall](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          // The day-long wait is just an upper limit; shutdown
                                          // ends it, and the line below then drops the connection.
                                          if (offset >= cut && stall) waitFor(24 * 3600);
                                          // Returning false drops the connection mid-body.
                                          return offset < cut && sink.write(body->data() + offset, cut - offset);
                                      });
        return;
    }
    if (!answer->body.empty()) response.set_content(answer->body, contentType);
}

std::optional<HttpTestServer::Answer> HttpTestServer::nextScriptedAnswer(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = scripts_.find(path);
    if (found == scripts_.end()) return std::nullopt;
    Script& script = found->second;
    // `make` runs while mutex_ is held, so it must not call methods of this server that take the
    // lock, such as requests() or answer(). A slow one also holds up other requests.
    if (script.make) {
        ++script.served;
        return script.make();
    }
    // An empty list counts as nothing scripted, so the request goes on to the served directories.
    if (script.answers.empty()) return std::nullopt;
    // With three answers, five requests get indexes 0, 1, 2, 2 and 2.
    std::size_t index = std::min(script.served, script.answers.size() - 1);
    ++script.served;
    return script.answers[index];
}

bool HttpTestServer::serveFile(const httplib::Request& request, httplib::Response& response) {
    std::filesystem::path file;
    {
        // Held for the lookup only; disk access happens outside it.
        std::lock_guard lock(mutex_);
        for (const auto& [prefix, directory] : directories_) {
            if (request.path.compare(0, prefix.size(), prefix) != 0) continue;
            std::string rest = request.path.substr(prefix.size());
            // The prefix must end at a segment border: "/media" matches "/media/a.ts" but not
            // "/mediax/a.ts".
            if (!rest.empty() && rest.front() != '/' && !prefix.empty() && prefix.back() != '/') continue;
            while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
            // The path is relative by now; a leading slash would make the join below discard
            // `directory`.
            if (rest.empty() || hasParentSegment(rest)) continue;
            file = directory / rest;
            // The first fitting prefix decides, even if the file is missing there and a later
            // directory has it.
            break;
        }
    }
    std::error_code error;
    // Directories and missing files are refused here, which handle turns into 404.
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) return false;
    auto size = std::filesystem::file_size(file, error);
    if (error) return false;

    response.set_header("Accept-Ranges", "bytes");
    // httplib cuts the ranges a request asks for out of what the provider delivers.
    response.set_content_provider(
        size, mimeType(file), [this, file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // Read on each call, so throttle() also affects answers already under way.
            std::size_t bytesPerSecond = bytesPerSecond_;
            // Throttled answers go out in small chunks, each after its share of time.
            std::size_t chunk = bytesPerSecond ? std::max<std::size_t>(bytesPerSecond / 20, 1024) : 64 * 1024;
            // At 100000 bytes per second a chunk is 5000 bytes after 0.05 s. At 10000 the minimum
            // of 1024 applies, after about 0.1 s. The last chunk waits only for its own size.
            if (bytesPerSecond && !waitFor(static_cast<double>(std::min(length, chunk)) / bytesPerSecond)) return false;
            // Opened anew for each chunk, so no file position is kept between calls.
            std::ifstream in(file, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(offset));
            std::vector<char> buffer(std::min(length, chunk));
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            auto got = in.gcount();
            // Reading nothing, for instance because the file shrank, ends the answer early.
            return got > 0 && sink.write(buffer.data(), static_cast<std::size_t>(got));
        });
    return true;
}

bool HttpTestServer::waitFor(double seconds) {
    std::unique_lock lock(mutex_);
    // A new request also wakes this wait, but the predicate sends it back to sleep for the
    // remaining time.
    return !changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping_; });
}

void HttpTestServer::closeConnection(int remotePort) { shutdownServerSockets(port_, remotePort); }

}  // namespace zuvo::test
