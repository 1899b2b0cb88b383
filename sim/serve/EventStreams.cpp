/*
 * Serves the event streams from one thread, in a loop around poll. add() parks a socket in added_
 * under the lock and writes the eventfd; run() then wakes, makes a Stream of it, sends what is
 * pending and asks the feed for more once that has gone out. open_ counts parked sockets and
 * running streams together, so the limit also covers those the thread has not picked up. The loop
 * ends on stop(), when the feed closes or when poll fails.
 */
#include "sim/serve/EventStreams.h"

#include "sim/serve/ServerLimits.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace sim::serve {

namespace {

using Clock = std::chrono::steady_clock;

// The answer's head: a stream ends when its connection does.
constexpr std::string_view kHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
    "X-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n"
    "retry: 1000\n\n";

} // namespace

// `sent` never passes pending.size(); when they are equal, nothing waits to go out.
struct EventStreams::Stream {
    Socket socket;
    PreviewFeed::Watcher watcher;  // the page watches while its stream is open
    PreviewFeed::Position seen;
    std::string pending;  // taken from the feed, not yet sent
    size_t sent = 0;      // of pending
    Clock::time_point progress;  // when the page last took a byte
};

EventStreams::EventStreams(PreviewFeed& feed) : feed_(feed), wakeUp_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // The listener only adds to the eventfd's counter. It takes no lock_, and as the descriptor is
    // non-blocking it cannot hold up the feed.
    feed_.setListener([fd = wakeUp_.fd()] {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(fd, &one, sizeof one);
    });
}

EventStreams::~EventStreams() {
    stop();
    join();
    // Cleared while wakeUp_ is still open: once closed, its number could belong to another file,
    // and the listener would write there.
    feed_.setListener(nullptr);
}

void EventStreams::start() {
    thread_ = std::thread([this] { run(); });
}

bool EventStreams::add(Connection& connection) {
    {
        std::lock_guard guard(lock_);
        // The limit is checked and the place counted under one lock, so two requests cannot both
        // take the last place.
        if (stopping_ || open_.load() >= limits::kEventStreams) return false;
        ++open_;
        added_.push_back(std::move(connection.socket));
    }
    wake();
    return true;
}

void EventStreams::stop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake();
}

void EventStreams::join() {
    if (thread_.joinable()) thread_.join();
}

void EventStreams::wake() {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(wakeUp_.fd(), &one, sizeof one);
}

void EventStreams::run() {
    std::vector<Stream> streams;
    std::vector<pollfd> watched;
    while (!feed_.closed()) {
        auto now = Clock::now();
        std::vector<Socket> added;
        {
            std::lock_guard guard(lock_);
            if (stopping_) break;
            added.swap(added_);
        }
        // Out of the lock: the first watcher's coming is told to the feed's
        // observer.
        for (Socket& socket : added)
            streams.push_back({std::move(socket), PreviewFeed::Watcher(feed_), {}, std::string(kHead), 0, now});
        for (Stream& stream : streams) {
            // News is fetched only once the last batch has gone out whole, so a message is never
            // cut off by the next.
            if (stream.sent == stream.pending.size()) {
                stream.pending = feed_.news(stream.seen);
                stream.sent = 0;
                if (stream.pending.empty() && now - stream.progress >= limits::kStreamHeartbeat)
                    stream.pending = ": still here\n\n";
            }
            // With nothing to send, the stall check below is skipped, so a quiet stream is not
            // dropped for lack of news.
            if (stream.sent == stream.pending.size()) continue;
            long sent = sendSome(stream.socket, std::string_view(stream.pending).substr(stream.sent));
            if (sent > 0) stream.sent += static_cast<size_t>(sent), stream.progress = now;
            // Closing only marks the stream; it is erased after the loop, so the vector does not
            // change while it is walked.
            if (sent < 0 || now - stream.progress >= limits::kStreamStall) stream.socket.close();
        }
        open_ -= std::erase_if(streams, [](const Stream& stream) { return !stream.socket; });

        // Slot 0 is the eventfd, so stream i sits in slot i + 1, and `streams` must stay unchanged
        // until the results are read. POLLOUT is asked for only while bytes remain; otherwise any
        // socket with room would make poll return at once.
        watched.assign({{wakeUp_.fd(), POLLIN, 0}});
        for (const Stream& stream : streams)
            watched.push_back({stream.socket.fd(),
                               static_cast<short>(POLLIN | (stream.sent < stream.pending.size() ? POLLOUT : 0)), 0});
        // At least once a second, for the heartbeats and the stalled.
        if (::poll(watched.data(), watched.size(), 1000) < 0 && errno != EINTR) break;
        // One read sets the counter back to zero, however many wakes have added up. Left unread,
        // it would keep poll from ever waiting.
        if (watched[0].revents) {
            uint64_t count = 0;
            [[maybe_unused]] ssize_t drained = ::read(wakeUp_.fd(), &count, sizeof count);
        }
        // A page sends nothing on its stream: anything readable is its
        // close (or bytes to drop).
        for (size_t i = 0; i < streams.size(); ++i) {
            if (!(watched[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char ignored[512];
            ssize_t got = ::recv(streams[i].socket.fd(), ignored, sizeof ignored, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                streams[i].socket.close();
        }
        open_ -= std::erase_if(streams, [](const Stream& stream) { return !stream.socket; });
    }
    std::lock_guard guard(lock_);
    // Sockets parked but not picked up are closed here; the running streams close when `streams`
    // is destroyed on return.
    added_.clear();
    open_ = 0;
}

} // namespace sim::serve
