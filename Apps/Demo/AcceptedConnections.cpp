/*
 * Walks the process's open descriptors in /proc/self/fd and shuts down the connected IPv4 sockets
 * whose local port is the given one.
 */
#include "AcceptedConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <string>

namespace zuvo::demo {
namespace {

// An accepted socket has the service's port as its local port, a client's end only as its peer's.
// Anything but an IPv4 socket gives -1.
int localPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET) return -1;
    return ntohs(address.sin_port);
}

// The listening socket shares the local port but has no peer, so getpeername fails and it is left
// out.
bool isConnected(int fd) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

}  // namespace

void shutDownAcceptedConnections(int port) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int fd = std::stoi(name);
        // Shutting down (not closing) leaves the descriptor to its owner, which closes it.
        if (localPort(fd) == port && isConnected(fd)) shutdown(fd, SHUT_RDWR);
    }
}

}  // namespace zuvo::demo
