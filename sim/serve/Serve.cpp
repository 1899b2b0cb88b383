#include "sim/serve/Serve.h"

#include "sim/serve/LivePreview.h"
#include "sim/serve/PreviewFeed.h"
#include "sim/serve/PreviewServer.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

#include <pthread.h>

namespace sim::serve {

namespace {

// The signals that stop the server, taken by one thread with sigwait
// rather than by a handler, so stopping is ordinary code. Blocked before
// any other thread starts, so every thread inherits the mask.
sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

int serve(const std::filesystem::path& root, bool temporaryRoot, int port, std::ostream& out) {
    sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A page that closes its connection mid-write is the HTTP thread's
    // business, not a reason to end the process.
    std::signal(SIGPIPE, SIG_IGN);

    PreviewFeed feed;
    LivePreview preview(root, feed);
    PreviewServer server(preview, feed);
    // Bound before the boot, so a port in use is said at once; requests
    // wait in the socket's queue until the server starts.
    std::optional<int> bound = server.bind(port);
    if (!bound) {
        std::cerr << "quorvel-sim serve: cannot listen on 127.0.0.1:" << port
                  << " (is it in use? --port 0 takes a free one)\n";
        return 2;
    }
    preview.boot();
    // The page's coming and going, told on standard output, so a script
    // (and the test of the idle server) can tell when drawing stops.
    feed.setWatchObserver([&preview, &out](bool watched) {
        if (watched) preview.pageArrived();
        out << (watched ? "a page is watching: frames are drawn" : "no page is watching: no frames are drawn")
            << std::endl;
    });

    std::atomic<bool> stopping{false};
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        stopping = true;
    });
    server.start();
    out << "serving the preview at http://127.0.0.1:" << *bound << "/ on the device root " << root.string()
        << (temporaryRoot ? " (temporary: removed when the preview stops)" : " (the settings stay there for the next run)")
        << "; Ctrl-C stops it" << std::endl;

    preview.runUntil(stopping);
    // Requests still waiting for the host are answered while the HTTP
    // threads end; the streams that end with them are not announced.
    feed.setWatchObserver(nullptr);
    feed.close();
    server.stop();
    while (!server.finished()) preview.turn(0.05);
    server.join();
    signalWaiter.join();
    out << "stopped" << std::endl;
    return 0;
}

} // namespace sim::serve
