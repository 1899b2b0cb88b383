#pragma once
// The HTTP side of `quorvel-sim serve`, on 127.0.0.1 only, over Debian's
// cpp-httplib: it reads requests off the socket, refuses a body over
// kMaxBodyBytes (413), and hands each request to PreviewRequests, whose
// paths and checks are listed there; the one long answer, the stream of
// frames and state, it sends itself. Its threads never touch the host:
// every request that needs it is handed to the host's thread (callOnHost)
// and waits there.

#include "sim/serve/LivePreview.h"
#include "sim/serve/PreviewFeed.h"
#include "sim/serve/PreviewRequests.h"

#include <memory>
#include <optional>

namespace sim::serve {

class PreviewServer {
public:
    PreviewServer(LivePreview& preview, PreviewFeed& feed);
    ~PreviewServer();

    // Binds 127.0.0.1 at `port` (0: any free port); the port bound, or
    // nothing when it cannot.
    std::optional<int> bind(int port);
    // Serves on threads of its own until stop().
    void start();
    // Closes the listening socket; the threads end as their requests end.
    void stop();
    // Every HTTP thread has ended.
    bool finished() const;
    void join();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sim::serve
