#include "sim/serve/PreviewFeed.h"

namespace sim::serve {

namespace {

// One event of the stream; `data` must hold no line break (JSON as the
// writer makes it on one line, base64).
std::string event(const char* name, const std::string& data) {
    return std::string("event: ") + name + "\ndata: " + data + "\n\n";
}

} // namespace

std::string base64(const std::vector<uint8_t>& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += {digits[n >> 18], digits[n >> 12 & 63], digits[n >> 6 & 63], digits[n & 63]};
    }
    if (size_t rest = bytes.size() - i; rest > 0) {
        uint32_t n = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += {digits[n >> 18], digits[n >> 12 & 63], rest == 2 ? digits[n >> 6 & 63] : '=', '='};
    }
    return out;
}

PreviewFeed::Watcher::Watcher(PreviewFeed& feed) : feed_(feed) { feed_.watcherCame(); }

PreviewFeed::Watcher::~Watcher() { feed_.watcherWent(); }

bool PreviewFeed::watched() const { return watchers_.load() > 0; }

void PreviewFeed::setWatchObserver(std::function<void(bool)> observer) {
    std::lock_guard guard(watchLock_);
    watchObserver_ = std::move(observer);
}

void PreviewFeed::watcherCame() {
    std::lock_guard guard(watchLock_);
    if (watchers_++ == 0 && watchObserver_) watchObserver_(true);
}

void PreviewFeed::watcherWent() {
    std::lock_guard guard(watchLock_);
    if (--watchers_ > 0) return;
    // No frame is drawn while nobody watches, so the one kept would be
    // stale when the next page comes: it waits for a fresh one instead.
    {
        std::lock_guard frameGuard(lock_);
        frameEvent_.reset();
    }
    if (watchObserver_) watchObserver_(false);
}

void PreviewFeed::publishFrame(std::string_view mediaType, const std::vector<uint8_t>& bytes) {
    auto text = std::make_shared<const std::string>(
        event("frame", "data:" + std::string(mediaType) + ";base64," + base64(bytes)));
    std::lock_guard guard(lock_);
    frameEvent_ = std::move(text);
    ++frameVersion_;
    changed_.notify_all();
}

void PreviewFeed::publishState(std::string json) {
    std::string text = event("state", json);
    std::lock_guard guard(lock_);
    stateEvent_ = std::move(text);
    ++stateVersion_;
    changed_.notify_all();
}

void PreviewFeed::publishSettings(std::string json) {
    std::string text = event("settings", json);
    std::lock_guard guard(lock_);
    settingsEvent_ = std::move(text);
    ++settingsVersion_;
    changed_.notify_all();
}

void PreviewFeed::publishPosted(const std::vector<std::string>& entries) {
    if (entries.empty()) return;
    std::lock_guard guard(lock_);
    for (const std::string& entry : entries) posted_.push_back(entry);
    while (posted_.size() > kPostedKept) {
        posted_.pop_front();
        ++postedStart_;
    }
    changed_.notify_all();
}

std::string PreviewFeed::newsSince(Position& seen) const {
    std::string news;
    if (seen.state < stateVersion_) news += stateEvent_, seen.state = stateVersion_;
    if (seen.settings < settingsVersion_) news += settingsEvent_, seen.settings = settingsVersion_;
    uint64_t postedEnd = postedStart_ + posted_.size();
    if (seen.posted < postedEnd) {
        std::string list = "[";
        for (uint64_t i = std::max(seen.posted, postedStart_); i < postedEnd; ++i)
            list += (list.size() > 1 ? "," : "") + posted_[i - postedStart_];
        news += event("posted", list + "]");
        seen.posted = postedEnd;
    }
    if (seen.frame < frameVersion_ && frameEvent_) news += *frameEvent_, seen.frame = frameVersion_;
    return news;
}

std::string PreviewFeed::waitForNews(Position& seen, std::chrono::milliseconds patience) {
    std::unique_lock guard(lock_);
    changed_.wait_for(guard, patience, [&] {
        return closed_ || seen.state < stateVersion_ || seen.settings < settingsVersion_ ||
               seen.posted < postedStart_ + posted_.size() || (seen.frame < frameVersion_ && frameEvent_);
    });
    if (closed_) return {};
    return newsSince(seen);
}

void PreviewFeed::close() {
    std::lock_guard guard(lock_);
    closed_ = true;
    changed_.notify_all();
}

bool PreviewFeed::closed() const {
    std::lock_guard guard(lock_);
    return closed_;
}

} // namespace sim::serve
