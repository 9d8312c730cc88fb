#pragma once

// A folder of media over HTTP on 127.0.0.1 (an ephemeral port) below "/media/", for the
// lifetime of the object.
#include <httplib.h>

#include <string>
#include <thread>
#include <utility>

namespace zuvo::bench {

class LocalMediaServer {
public:
    explicit LocalMediaServer(const std::string& mediaDir) {
        server_.set_mount_point("/media", mediaDir);
        // Released pipelines leave idle keep-alive connections behind; enough workers keep them
        // from holding up the next pipeline's requests.
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        // Headers and body go out in separate writes: with Nagle's algorithm on, the body of an
        // answer on a reused connection waits for the client's delayed ACK (40 ms here).
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LocalMediaServer() {
        server_.stop();
        thread_.join();
    }
    LocalMediaServer(const LocalMediaServer&) = delete;
    LocalMediaServer& operator=(const LocalMediaServer&) = delete;

    std::string url(const std::string& path) const { return origin() + "/media/" + path; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// Answers GET `path` with `json`, uncompressed; set it up before the first request for it.
    /// cpp-httplib compresses a plain "application/json" answer with brotli at its highest
    /// quality when the client accepts it (the kit's client does), about 0.7 ms of the server's
    /// time for a few hundred bytes; services send answers that small as they are, and the
    /// content type with its charset is one cpp-httplib leaves alone.
    void answerJson(const std::string& path, std::string json) {
        server_.Get(path, [json = std::move(json)](const httplib::Request&, httplib::Response& response) {
            response.set_content(json, "application/json; charset=utf-8");
        });
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace zuvo::bench
