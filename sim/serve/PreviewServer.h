#pragma once
// The HTTP side of `quorvel-sim serve`, on 127.0.0.1 only: the page's own
// files, the settings pane, settings writes, events and the stream of
// frames and state. Its threads never touch the host: every request that
// needs it is handed to the host's thread (callOnHost) and waits there.
//
//   GET    /  /preview.js  /preview.css     the page (nothing else is a file)
//   GET    /api/pane                        the catalogue's groups and the samples
//   PUT    /api/settings/KEY   body: JSON value     write a user setting
//   DELETE /api/settings/KEY                back to the default
//   POST   /api/event          body: {"line": "notify Mail Bob Hi"}
//   GET    /api/format?pattern=P            a label format rendered now
//   GET    /api/events                      server-sent events: frame, state, settings, posted
//
// A request that is bad changes nothing and gets a 4xx: an unknown key
// (404), a value of the wrong type or an event that is not one (400), a
// body over kMaxBodyBytes (413) or not JSON (415 for another media type),
// a path that is not one of the above (404), and, so that no other web page
// the browser shows can drive it, a Host that is not this loopback address
// or an Origin that is not this server (403).

#include "sim/serve/LivePreview.h"
#include "sim/serve/PreviewFeed.h"

#include <memory>
#include <optional>

namespace sim::serve {

inline constexpr size_t kMaxBodyBytes = 64 * 1024;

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
