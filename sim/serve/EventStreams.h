#pragma once
// The pages' event streams (GET /api/events), every one on a single
// thread: it writes each stream the feed's news as the socket takes it,
// never waiting for one slow page, so a stream holds a socket and no
// worker. A page that reads slowly skips frames (its next news is the
// newest picture), one that reads nothing for kStreamStall is dropped, and
// a quiet stream gets a comment every kStreamHeartbeat, so a page that
// went away is noticed. Each open stream is one of the feed's watchers.

#include "sim/serve/Connection.h"
#include "sim/serve/PreviewFeed.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace sim::serve {

class EventStreams {
public:
    explicit EventStreams(PreviewFeed& feed);
    ~EventStreams();

    void start();
    // Takes the connection of a stream that was just asked for; it is sent
    // the answer's head, then the news. False, leaving the connection as
    // it was, when kEventStreams are open already.
    bool add(Connection& connection);
    // Closes every stream; the thread ends. So does closing the feed.
    void stop();
    void join();
    size_t open() const { return open_.load(); }

private:
    struct Stream;
    void run();
    void wake();

    PreviewFeed& feed_;
    Socket wakeUp_;  // an eventfd: the feed, add() and stop() write it
    std::mutex lock_;
    std::vector<Socket> added_;
    bool stopping_ = false;
    std::atomic<size_t> open_{0};
    std::thread thread_;
};

} // namespace sim::serve
