#pragma once
// The preview server's front: one thread that accepts connections and
// reads each request's line and headers, for every connection at once, so
// a client that sends them slowly, or not at all, holds no worker. A head
// that is complete goes to `ready` (a worker answers it there); one past
// the limits is answered 431, one that takes longer than kHeadPatience
// 408 (a body of a Content-Length within kBodyBytes is waited for here as
// well, in the same time, so a client that sends it slowly holds no worker
// either), and a kept-alive connection handed back with resume() waits here
// for its next request; one handed back with close() lingers here until
// its client has stopped sending (kLingerPatience at most).

#include "sim/serve/Connection.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sim::serve {

class RequestFront {
public:
    using Ready = std::function<void(Connection)>;

    RequestFront(Socket listener, Ready ready);
    ~RequestFront();

    void start();
    // Closes the listener and every connection waiting here; the thread ends.
    void stop();
    void join();
    // Thread-safe.
    void resume(Connection connection);
    void close(Connection connection);

private:
    struct Waiting;
    void run();
    void accept(std::vector<Waiting>& waiting);
    // False when the connection is done with: closed or handed on.
    bool read(Waiting& connection);
    void handBack(Connection connection, bool closing);
    void wake();

    Socket listener_;
    // Out of descriptors: the listener is left alone until then, rather
    // than polled as ready again and again.
    std::chrono::steady_clock::time_point acceptAgain_;
    Ready ready_;
    Socket wakeUp_;  // an eventfd: resume(), close() and stop() write it
    std::mutex lock_;
    std::vector<std::pair<Connection, bool>> handedBack_;  // and whether to close it
    bool stopping_ = false;
    std::thread thread_;
};

// Where the head of a request ends in `bytes` (past its empty line), 0 when
// it has not ended yet; or why it is refused: too many bytes or lines.
// Once it ended, the length of the body that follows when the head gives
// one plainly: one Content-Length of digits and no Transfer-Encoding.
struct HeadScan {
    size_t end = 0;
    bool tooLarge = false;
    std::optional<size_t> bodyLength;
};
HeadScan scanHead(std::string_view bytes);

} // namespace sim::serve
