#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace zuvo::test {

/// A peer on 127.0.0.1 that answers each connection with bytes of its own making: what an HTTP
/// server library will not send (a header of megabytes, a body that only the connection's close
/// delimits). After a request's head has arrived, `answer` is called with a `send` that is false
/// once the client has gone (or the peer stops); the connection closes when `answer` returns.
/// Connections are served one at a time.
class RawHttpPeer {
public:
    using Send = std::function<bool(std::string_view)>;
    using Answer = std::function<void(const Send& send)>;

    explicit RawHttpPeer(Answer answer);
    ~RawHttpPeer();

    RawHttpPeer(const RawHttpPeer&) = delete;
    RawHttpPeer& operator=(const RawHttpPeer&) = delete;

    /// "http://127.0.0.1:PORT" followed by `path`.
    std::string url(std::string_view path = "/") const;

private:
    void serve();
    void answerConnection(int connection);

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace zuvo::test
