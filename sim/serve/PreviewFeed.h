#pragma once
// What the preview page is told, as server-sent events, shared between the
// host thread that publishes and the thread that writes the streams: the latest
// picture, the lock-screen state, the user's settings and the log of local
// notifications posted. Only the newest picture is kept, so a slow page
// skips frames and never queues them; the log keeps its last kPostedKept
// entries. The feed also knows whether any page is watching: frames are
// drawn only for someone, and a page that comes gets a fresh one.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::serve {

class PreviewFeed {
public:
    static constexpr size_t kPostedKept = 500;

    // What one stream has sent so far; a fresh one has sent nothing.
    struct Position {
        uint64_t frame = 0, state = 0, settings = 0;
        uint64_t posted = 0;  // the index of the next log entry to send
    };

    // One page's stream, from when it opens until it closes: while at
    // least one lives the feed is watched. A moved-from one watches no
    // more.
    class Watcher {
    public:
        explicit Watcher(PreviewFeed& feed);
        ~Watcher();
        Watcher(Watcher&& other) noexcept;
        Watcher& operator=(Watcher&& other) noexcept;

    private:
        PreviewFeed* feed_;
    };

    bool watched() const;
    // Called with true when the first page starts watching and with false
    // when the last one has gone, in that order, on the thread that
    // writes the streams; it must not block, nor call back into the feed.
    void setWatchObserver(std::function<void(bool watched)> observer);

    // Host thread. A frame is an encoded picture of `mediaType`; the state
    // and the settings are JSON documents; each posted entry is one JSON
    // object.
    void publishFrame(std::string_view mediaType, const std::vector<uint8_t>& bytes);
    void publishState(std::string json);
    void publishSettings(std::string json);
    void publishPosted(const std::vector<std::string>& entries);

    // Anything `seen` has not sent, as the text of server-sent events
    // ("event: frame\ndata: ...\n\n"), moving `seen` past it; empty when
    // nothing is new or the feed closed.
    std::string news(Position& seen) const;
    // Called on the publishing thread after each change and at close(), so
    // a sender that waits for several things at once can be woken; it must
    // not block, nor call back into the feed.
    void setListener(std::function<void()> listener);

    // The server is stopping: no news from now on.
    void close();
    bool closed() const;

private:
    void changed();  // under lock_
    void watcherCame();
    void watcherWent();

    // Held while the count changes and the observer runs, so the observer
    // hears the changes in the order they happened; the host reads the
    // count without it, so an observer that is slow never holds up a turn.
    std::mutex watchLock_;
    std::atomic<size_t> watchers_{0};
    std::function<void(bool)> watchObserver_;

    mutable std::mutex lock_;
    std::function<void()> listener_;
    bool closed_ = false;
    uint64_t frameVersion_ = 0, stateVersion_ = 0, settingsVersion_ = 0;
    std::shared_ptr<const std::string> frameEvent_;  // shared with the streams sending it
    std::string stateEvent_, settingsEvent_;
    std::deque<std::string> posted_;  // JSON objects, the oldest first
    uint64_t postedStart_ = 0;        // the index of posted_.front()
};

// RFC 4648 base64, as a data URL carries a picture.
std::string base64(const std::vector<uint8_t>& bytes);
// And back; nothing for text that is not base64 (padding as written by
// base64() or left out).
std::optional<std::vector<uint8_t>> fromBase64(const std::string& text);

} // namespace sim::serve
