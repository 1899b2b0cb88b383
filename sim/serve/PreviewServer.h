#pragma once
// The HTTP side of `quorvel-sim serve`, on 127.0.0.1 only. A front thread
// (RequestFront) accepts connections and reads each request's line and
// headers, all connections at once; a few workers answer complete requests
// with Debian's cpp-httplib, which parses them and writes the answers,
// through PreviewRequests, whose paths and checks are listed there; the
// pages' event streams are written by one thread of their own
// (EventStreams). So slow clients and open streams hold no worker, and
// what any one client may take is bounded (ServerLimits.h). The workers
// never touch the host: every request that needs it is handed to the
// host's thread (callOnHost) and waits there.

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
    // Closes the listening socket, every waiting connection and every
    // stream; the workers end as their requests end.
    void stop();
    // Every worker has ended.
    bool finished() const;
    void join();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sim::serve
