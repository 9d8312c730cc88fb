/*
 * Runs a small blocking socket server on one background thread. The constructor binds and listens
 * before starting the thread, which accepts a connection, reads the request head, hands a sending
 * function to `answer_` and then closes the connection. `stopping_` is the flag shared with the
 * destructor, and the loops recheck it between short polls.
 */
#include "Support/RawHttpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zuvo::test {
namespace {

/// Waits up to a tenth of a second for `fd` to be ready for `events`.
bool ready(int fd, short events) {
    // The timeout keeps an idle peer from blocking for good, so callers get to look at `stopping_`
    // again.
    pollfd entry{fd, events, 0};
    return poll(&entry, 1, 100) > 0 && (entry.revents & events);
}

}  // namespace

RawHttpPeer::RawHttpPeer(Answer answer) : answer_(std::move(answer)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in `address` is still zero here, so `bind` picks a free one and `getsockname`
    // writes it back for `port_`.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("RawHttpPeer: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because `serve` uses `listener_` at once.
    thread_ = std::thread([this] { serve(); });
}

RawHttpPeer::~RawHttpPeer() {
    // The flag must be set before the join, or `serve` would never end. The listener is closed
    // only afterwards, when the thread can no longer use it.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string RawHttpPeer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void RawHttpPeer::serve() {
    while (!stopping_) {
        if (!ready(listener_, POLLIN)) continue;
        int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        answerConnection(connection);
        close(connection);
    }
}

void RawHttpPeer::answerConnection(int connection) {
    std::string head;
    char buffer[4096];
    // The head may arrive in several pieces, so they are collected until the blank line that ends
    // it.
    while (!stopping_ && head.find("\r\n\r\n") == std::string::npos) {
        if (!ready(connection, POLLIN)) continue;
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    answer_([&](std::string_view bytes) {
        while (!bytes.empty() && !stopping_) {
            if (!ready(connection, POLLOUT)) continue;
            // `MSG_NOSIGNAL` turns a vanished client into an error result instead of a SIGPIPE
            // that would end the test process. A send may take only part of `bytes`; the loop
            // continues with the rest.
            ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return !stopping_.load();
    });
}

}  // namespace zuvo::test
