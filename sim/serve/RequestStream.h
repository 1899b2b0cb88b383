#pragma once
// One request on a connection, as cpp-httplib reads and answers it: first
// the bytes the front read (the head and what came with it), then the
// socket, the body's bytes on the wire counted against kBodyWireBytes and
// its time against kBodyPatience, so no coding of a body (chunked, none
// with the connection's end) takes more. A worker serves one at a time.

#include "sim/serve/Connection.h"

#include <httplib.h>

#include <chrono>

namespace sim::serve {

class RequestStream : public httplib::Stream {
public:
    explicit RequestStream(Connection& connection);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return connection_.socket.fd(); }

    Connection& connection() { return connection_; }
    // The body went past kBodyWireBytes on the wire.
    bool overLimit() const { return overLimit_; }
    // The connection cannot carry another request: a body left unread, a
    // read or write that failed, a client that said so.
    void closeAfter() { closeAfter_ = true; }
    bool mustClose() const { return closeAfter_; }
    // The socket went to the event streams: the library's answer goes
    // nowhere and the worker leaves the connection alone.
    void handOver() { handedOver_ = true; }
    bool handedOver() const { return handedOver_; }
    // After the answer: what the request did not take stays buffered for
    // the connection's next one.
    void finish();

private:
    Connection& connection_;
    size_t offset_ = 0;  // into connection_.buffered
    size_t taken_ = 0;   // every byte given to the library, the head's included
    std::chrono::steady_clock::time_point bodyDeadline_;
    bool overLimit_ = false;
    bool closeAfter_ = false;
    bool handedOver_ = false;
};

} // namespace sim::serve
