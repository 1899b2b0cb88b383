/*
 * Opens, moves and writes non-blocking IPv4 sockets. Failures come back as an empty Socket, false
 * or -1, not as exceptions. sendAll alternates sendSome, which does not block, with waitFor, which
 * does the waiting; a caller that must not wait for one peer uses sendSome alone.
 */
#include "sim/serve/Connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace sim::serve {

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        close();
        // Leaving -1 behind keeps two owners from closing the same descriptor.
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void Socket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Socket listenOn(const char* address, int port) {
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket) return {};
    int yes = 1;
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    // Takes a numeric IPv4 address only; a host name gives an empty socket. The early returns
    // close the descriptor through the destructor.
    if (::inet_pton(AF_INET, address, &at.sin_addr) != 1) return {};
    if (::bind(socket.fd(), reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) return {};
    if (::listen(socket.fd(), SOMAXCONN) != 0) return {};
    return socket;
}

int boundPort(const Socket& socket) {
    sockaddr_in at{};
    socklen_t length = sizeof at;
    if (::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&at), &length) != 0) return -1;
    return ntohs(at.sin_port);
}

long sendSome(const Socket& socket, std::string_view bytes) {
    while (true) {
        // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE, which by default
        // ends the process.
        ssize_t sent = ::send(socket.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) return static_cast<long>(sent);
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

bool waitFor(const Socket& socket, bool write, std::chrono::milliseconds patience) {
    pollfd watched{socket.fd(), static_cast<short>(write ? POLLOUT : POLLIN), 0};
    int ready = 0;
    // poll takes a negative timeout as "wait forever", hence the floor of 0.
    do ready = ::poll(&watched, 1, static_cast<int>(std::max<long long>(patience.count(), 0)));
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

bool sendAll(const Socket& socket, std::string_view bytes, std::chrono::milliseconds patience) {
    while (!bytes.empty()) {
        long sent = sendSome(socket, bytes);
        if (sent < 0) return false;
        if (sent == 0 && !waitFor(socket, true, patience)) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

} // namespace sim::serve
