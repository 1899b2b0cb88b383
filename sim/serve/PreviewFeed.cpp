/*
 * Turns what the host publishes into ready-made server-sent event text and gives each stream the
 * part it has not sent yet. Publishing replaces the stored text and raises its version, or appends
 * to the numbered log, then calls the listener; a stream calls news() with its own Position, which
 * is compared with those numbers. Watcher objects count the open streams under watchLock_, while
 * lock_ guards the published data; where both are held, watchLock_ is taken first.
 */
#include "sim/serve/PreviewFeed.h"

#include <string_view>
#include <utility>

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
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += {digits[n >> 18], digits[n >> 12 & 63], digits[n >> 6 & 63], digits[n & 63]};
    }
    if (size_t rest = bytes.size() - i; rest > 0) {
        uint32_t n = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        // A single byte 0x41 gives the digits 16 and 16, so "QQ==".
        out += {digits[n >> 18], digits[n >> 12 & 63], rest == 2 ? digits[n >> 6 & 63] : '=', '='};
    }
    return out;
}

std::optional<std::vector<uint8_t>> fromBase64(const std::string& text) {
    std::string_view rest = text;
    while (rest.ends_with('=') && text.size() - rest.size() < 2) rest.remove_suffix(1);
    // One character left over carries 6 bits, less than a byte, so no base64 ends that way. Once
    // padding was removed, the whole text must fill groups of four: "QQ==" and "QQ" pass, "QQ="
    // does not.
    if (rest.size() % 4 == 1 || (rest.size() < text.size() && text.size() % 4 != 0)) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(rest.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int count = 0;
    for (char c : rest) {
        int value = c >= 'A' && c <= 'Z' ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+' ? 62 : c == '/' ? 63 : -1;
        if (value < 0) return std::nullopt;
        bits = bits << 6 | static_cast<uint32_t>(value);
        if (++count == 4) {
            bytes.insert(bytes.end(), {static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)});
            bits = 0, count = 0;
        }
    }
    // Two characters hold 12 bits, one byte and 4 spare bits; three hold 18, two bytes and 2
    // spare. The shifts drop the spare bits.
    if (count == 2) bytes.push_back(static_cast<uint8_t>(bits >> 4));
    if (count == 3) bytes.insert(bytes.end(), {static_cast<uint8_t>(bits >> 10), static_cast<uint8_t>(bits >> 2)});
    return bytes;
}

PreviewFeed::Watcher::Watcher(PreviewFeed& feed) : feed_(&feed) { feed_->watcherCame(); }

PreviewFeed::Watcher::~Watcher() {
    if (feed_) feed_->watcherWent();
}

// The count stays as it is: the null left behind keeps the other's destructor from counting down.
PreviewFeed::Watcher::Watcher(Watcher&& other) noexcept : feed_(std::exchange(other.feed_, nullptr)) {}

PreviewFeed::Watcher& PreviewFeed::Watcher::operator=(Watcher&& other) noexcept {
    // Without this check, moving a watcher onto itself would count it down here and again in its
    // destructor.
    if (this != &other) {
        if (feed_) feed_->watcherWent();
        feed_ = std::exchange(other.feed_, nullptr);
    }
    return *this;
}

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
    // The picture is encoded before lock_ is taken, so streams asking for news do not wait for it.
    auto text = std::make_shared<const std::string>(
        event("frame", "data:" + std::string(mediaType) + ";base64," + base64(bytes)));
    std::lock_guard guard(lock_);
    frameEvent_ = std::move(text);
    ++frameVersion_;
    changed();
}

void PreviewFeed::publishState(std::string json) {
    std::string text = event("state", json);
    std::lock_guard guard(lock_);
    stateEvent_ = std::move(text);
    ++stateVersion_;
    changed();
}

void PreviewFeed::publishSettings(std::string json) {
    std::string text = event("settings", json);
    std::lock_guard guard(lock_);
    settingsEvent_ = std::move(text);
    ++settingsVersion_;
    changed();
}

void PreviewFeed::publishPosted(const std::vector<std::string>& entries) {
    if (entries.empty()) return;
    std::lock_guard guard(lock_);
    for (const std::string& entry : entries) posted_.push_back(entry);
    // Moving postedStart_ along keeps every entry's index fixed: after 502 entries it is 2, and
    // the front is entry 2.
    while (posted_.size() > kPostedKept) {
        posted_.pop_front();
        ++postedStart_;
    }
    changed();
}

void PreviewFeed::changed() {
    if (listener_) listener_();
}

void PreviewFeed::setListener(std::function<void()> listener) {
    std::lock_guard guard(lock_);
    listener_ = std::move(listener);
}

std::string PreviewFeed::news(Position& seen) const {
    std::lock_guard guard(lock_);
    if (closed_) return {};
    std::string news;
    if (seen.state < stateVersion_) news += stateEvent_, seen.state = stateVersion_;
    if (seen.settings < settingsVersion_) news += settingsEvent_, seen.settings = settingsVersion_;
    uint64_t postedEnd = postedStart_ + posted_.size();
    if (seen.posted < postedEnd) {
        std::string list = "[";
        // A stream that fell behind the kept log resumes at its oldest entry: with seen.posted 0
        // and postedStart_ 2 it starts at posted_[0], and entries 0 and 1 are skipped.
        for (uint64_t i = std::max(seen.posted, postedStart_); i < postedEnd; ++i)
            list += (list.size() > 1 ? "," : "") + posted_[i - postedStart_];
        news += event("posted", list + "]");
        seen.posted = postedEnd;
    }
    // After the last watcher has gone, frameEvent_ is null while frameVersion_ keeps its number. A
    // new stream then gets no frame and its position stays put, so the next published frame still
    // counts as news.
    if (seen.frame < frameVersion_ && frameEvent_) news += *frameEvent_, seen.frame = frameVersion_;
    return news;
}

void PreviewFeed::close() {
    std::lock_guard guard(lock_);
    closed_ = true;
    changed();
}

bool PreviewFeed::closed() const {
    std::lock_guard guard(lock_);
    return closed_;
}

} // namespace sim::serve
