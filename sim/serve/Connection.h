#pragma once
// A client's TCP connection to the preview's server, as the front, the
// workers and the event streams hand it on: the socket (non-blocking,
// closed with its owner) and what was read off it and not yet taken.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace sim::serve {

class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { close(); }

    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void close();

private:
    int fd_ = -1;
};

// A listening socket on `address`:`port` (0: any free port), non-blocking;
// an empty one when it cannot be bound. The port is shared with nobody
// (no SO_REUSEPORT), and only a port left in TIME_WAIT is taken again.
Socket listenOn(const char* address, int port);
// The port a bound socket listens on.
int boundPort(const Socket& socket);

// Sends what the socket takes now: the bytes sent (0 when it takes none
// now), or -1 when the peer is gone.
long sendSome(const Socket& socket, std::string_view bytes);
// Sends every byte, waiting at most `patience` for room each time; false
// when the peer is gone or too slow.
bool sendAll(const Socket& socket, std::string_view bytes, std::chrono::milliseconds patience);
// Waits until the socket can be read (or written) or `patience` passes.
bool waitFor(const Socket& socket, bool write, std::chrono::milliseconds patience);

struct Connection {
    Socket socket;
    // Read off the socket and not yet taken: the request's head (its first
    // headBytes bytes) and whatever followed it.
    std::string buffered;
    size_t headBytes = 0;
    size_t served = 0;  // requests answered on it before this one
};

} // namespace sim::serve
