/*
 * Feeds one request's bytes to the HTTP library, from the connection's buffer until that is used
 * up and then from its socket, and sends the answer back. A read or write that fails on the
 * socket, or a read past the byte budget, sets closeAfter_, which mustClose() reports. After
 * handOver(), reads fail and writes only pretend to succeed. finish() must come after the answer,
 * since it moves the buffer that read() indexes with offset_.
 */
#include "sim/serve/RequestStream.h"

#include "sim/serve/ServerLimits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sim::serve {

namespace {

using Clock = std::chrono::steady_clock;

// On failure `ip` and `port` keep what the caller put in them.
void addressOf(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_in at{};
    socklen_t length = sizeof at;
    if ((peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&at), &length)
              : ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length)) != 0)
        return;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &at.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(at.sin_port);
}

} // namespace

RequestStream::RequestStream(Connection& connection)
    : connection_(connection), bodyDeadline_(Clock::now() + limits::kBodyPatience) {}

bool RequestStream::is_readable() const {
    return offset_ < connection_.buffered.size() ||
           (!handedOver_ && waitFor(connection_.socket, false, limits::kSocketPatience));
}

bool RequestStream::is_writable() const {
    return handedOver_ || waitFor(connection_.socket, true, limits::kSocketPatience);
}

ssize_t RequestStream::read(char* ptr, size_t size) {
    if (handedOver_) return -1;
    // taken_ counts the head too, so the head's size is added: a head of 300 bytes allows 300 +
    // 131072 = 131372 bytes in all.
    size_t budget = connection_.headBytes + limits::kBodyWireBytes;
    if (taken_ >= budget) {
        overLimit_ = closeAfter_ = true;
        return -1;
    }
    size = std::min(size, budget - taken_);
    if (offset_ < connection_.buffered.size()) {
        // A short read: buffered bytes are returned at once, without waiting on the socket for
        // more.
        size = std::min(size, connection_.buffered.size() - offset_);
        std::memcpy(ptr, connection_.buffered.data() + offset_, size);
        offset_ += size;
        taken_ += size;
        return static_cast<ssize_t>(size);
    }
    while (true) {
        ssize_t got = ::recv(connection_.socket.fd(), ptr, size, 0);
        if (got > 0) {
            taken_ += static_cast<size_t>(got);
            return got;
        }
        if (got < 0 && errno == EINTR) continue;
        // Nothing there yet: wait, within the body's time.
        bool later = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        // With 7 of the body's 10 seconds gone, this waits at most 3 seconds rather than 5.
        auto left = std::min<Clock::duration>(limits::kSocketPatience, bodyDeadline_ - Clock::now());
        if (!later || left <= Clock::duration::zero() ||
            !waitFor(connection_.socket, false, std::chrono::duration_cast<std::chrono::milliseconds>(left))) {
            closeAfter_ = true;  // the client is gone or too slow
            // An orderly end of the connection returns 0, a timeout -1.
            return later ? -1 : got;
        }
    }
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
    // Claiming the full size lets the library finish its answer without an error.
    if (handedOver_) return static_cast<ssize_t>(size);
    if (sendAll(connection_.socket, std::string_view(ptr, size), limits::kSocketPatience)) return static_cast<ssize_t>(size);
    closeAfter_ = true;
    return -1;
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    addressOf(connection_.socket.fd(), true, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
    addressOf(connection_.socket.fd(), false, ip, port);
}

void RequestStream::finish() {
    connection_.buffered.erase(0, offset_);
    offset_ = 0;
    connection_.headBytes = 0;
}

} // namespace sim::serve
