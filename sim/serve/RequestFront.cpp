/*
 * One thread accepts connections, gathers each request's bytes without blocking on any one client,
 * and passes a request to ready_ once its head and expected body are in. The connections being
 * waited on live in a vector local to run, so they need no lock; other threads reach the loop only
 * through handedBack_ and stopping_, both under lock_, followed by a write to wakeUp_ that ends
 * the poll. A connection given to ready_ returns through resume for its next request or through
 * close to be wound down. Refused and timed-out clients get a short answer, then a lingering phase
 * before the socket is closed.
 */
#include "sim/serve/RequestFront.h"

#include "sim/serve/PreviewRequests.h"
#include "sim/serve/ServerLimits.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>

namespace sim::serve {

namespace {

using Clock = std::chrono::steady_clock;

// A short answer the front gives itself before it closes the connection.
void answer(Connection& connection, int status, const char* reason, const std::string& problem) {
    HttpAnswer answer = errorAnswer(status, problem);
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + answer.contentType +
                       "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                       "\r\nConnection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n\r\n" +
                       answer.body;
    // The socket's buffer takes an answer this small at once; a client that
    // does not read it loses it.
    sendSome(connection.socket, text);
}

} // namespace

namespace {

// The name must be given in lower case, since only the line's characters are folded. The colon has
// to follow the name directly, so "Content-Length : 5" does not match.
bool namedAs(std::string_view line, std::string_view name) {
    return line.size() > name.size() && line[name.size()] == ':' &&
           std::equal(name.begin(), name.end(), line.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Expects a complete head, whose closing empty line guarantees that each find below succeeds.
// Nothing is returned when there is no length, when a transfer-encoding is present, when the
// length is given twice, or when the value is not a plain number that fits size_t; from_chars
// rejects an empty value, a sign and trailing characters.
std::optional<size_t> bodyLengthOf(std::string_view head) {
    std::optional<size_t> length;
    size_t lengths = 0;
    for (size_t at = head.find("\r\n") + 2; at < head.size();) {
        size_t end = head.find("\r\n", at);
        std::string_view line = head.substr(at, end - at);
        at = end + 2;
        if (namedAs(line, "transfer-encoding")) return std::nullopt;
        if (!namedAs(line, "content-length")) continue;
        // 15 is the length of "content-length:", colon included.
        std::string_view value = line.substr(15);
        value.remove_prefix(std::min(value.size(), value.find_first_not_of(" \t")));
        value = value.substr(0, value.find_last_not_of(" \t") + 1);
        size_t parsed = 0;
        auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (error != std::errc() || stop != value.data() + value.size() || ++lengths > 1) return std::nullopt;
        length = parsed;
    }
    return length;
}

} // namespace

HeadScan scanHead(std::string_view bytes) {
    size_t end = bytes.find("\r\n\r\n");
    size_t head = end == std::string_view::npos ? bytes.size() : end + 4;
    // For "GET / HTTP/1.1", "Host: a" and the empty line this counts 3 line ends, and taking off 2
    // leaves 1 header. The limits also apply to an unfinished head, so a client cannot grow it
    // without end.
    size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(head), '\n'));
    // Not headers: the request line, and the empty line once it came.
    size_t headers = lines - std::min<size_t>(lines, end == std::string_view::npos ? 1 : 2);
    if (head > limits::kHeadBytes || headers > limits::kHeaderLines) return {0, true, std::nullopt};
    if (end == std::string_view::npos) return {0, false, std::nullopt};
    return {head, false, bodyLengthOf(bytes.substr(0, head))};
}

struct RequestFront::Waiting {
    Connection connection;
    Clock::time_point deadline;
    bool started = false;    // a byte of this request came
    bool lingering = false;  // answered: what comes is dropped until the client stops
    size_t bodyLength = 0;   // once the head is in (headBytes): the body waited for

    // Closing a socket that still has unread input can make TCP reset the connection, and the
    // client may then lose the answer. So only the sending side is shut here, and read discards
    // input until the client ends or the deadline passes.
    void linger() {
        ::shutdown(connection.socket.fd(), SHUT_WR);
        connection.buffered.clear();
        lingering = true;
        deadline = Clock::now() + limits::kLingerPatience;
    }
};

RequestFront::RequestFront(Socket listener, Ready ready)
    : listener_(std::move(listener)), ready_(std::move(ready)), wakeUp_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

RequestFront::~RequestFront() {
    stop();
    join();
}

void RequestFront::start() {
    thread_ = std::thread([this] { run(); });
}

// Only sets the flag and wakes the loop; the listener is closed by run itself, so its descriptor
// is not closed while poll is using it.
void RequestFront::stop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake();
}

void RequestFront::join() {
    if (thread_.joinable()) thread_.join();
}

void RequestFront::resume(Connection connection) { handBack(std::move(connection), false); }

void RequestFront::close(Connection connection) { handBack(std::move(connection), true); }

// Callable from other threads: it only queues the connection, and the loop does the reading or
// lingering.
void RequestFront::handBack(Connection connection, bool closing) {
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;  // closed with it
        handedBack_.emplace_back(std::move(connection), closing);
    }
    wake();
}

// The eventfd stays readable until the loop drains it, so a wake sent just before poll is not
// lost, and several wakes merge into one.
void RequestFront::wake() {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(wakeUp_.fd(), &one, sizeof one);
}

void RequestFront::run() {
    std::vector<Waiting> waiting;
    std::vector<pollfd> watched;
    while (true) {
        std::vector<std::pair<Connection, bool>> handedBack;
        {
            std::lock_guard guard(lock_);
            if (stopping_) break;
            handedBack.swap(handedBack_);
        }
        for (auto& [connection, closing] : handedBack) {
            Waiting next{std::move(connection), Clock::now() + limits::kIdlePatience};
            if (closing) next.linger();
            // A kept-alive connection may hold its next request already.
            if (closing || next.connection.buffered.empty() || read(next)) waiting.push_back(std::move(next));
        }
        auto now = Clock::now();
        // A connection that sent nothing of a request is dropped silently; one stopped partway
        // gets a 408 and lingers under a new deadline.
        std::erase_if(waiting, [&](Waiting& connection) {
            if (now < connection.deadline) return false;
            if (!connection.started || connection.lingering) return true;
            answer(connection.connection, 408, "Request Timeout", "the request's headers did not arrive in time");
            connection.linger();
            return false;
        });

        bool accepting = now >= acceptAgain_;
        // While accepting is paused the listener's events are 0, as a pending connection would
        // otherwise make poll return at once, over and over.
        watched.assign({{listener_.fd(), static_cast<short>(accepting ? POLLIN : 0), 0}, {wakeUp_.fd(), POLLIN, 0}});
        auto next = accepting ? now + limits::kIdlePatience : std::min(acceptAgain_, now + limits::kIdlePatience);
        for (const Waiting& connection : waiting) {
            watched.push_back({connection.connection.socket.fd(), POLLIN, 0});
            next = std::min(next, connection.deadline);
        }
        // The cast rounds down, so 1 is added: a deadline 2.7 ms away gives 3 ms, not 2, and poll
        // does not wake just short of it.
        auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
        if (::poll(watched.data(), watched.size(), static_cast<int>(std::max<long long>(patience, 1))) < 0 &&
            errno != EINTR)
            break;

        if (watched[1].revents) {
            uint64_t count = 0;
            [[maybe_unused]] ssize_t drained = ::read(wakeUp_.fd(), &count, sizeof count);
        }
        // The connections watched are the first of `waiting`, in order;
        // those accepted below come after them.
        size_t polled = waiting.size();
        if (watched[0].revents & POLLIN) accept(waiting);
        // Entries are only closed here and erased afterwards, because erasing now would break the
        // match between waiting[i] and watched[i + 2].
        for (size_t i = 0; i < polled; ++i)
            if (watched[i + 2].revents && !read(waiting[i])) waiting[i].connection.socket.close();
        std::erase_if(waiting, [](const Waiting& connection) { return !connection.connection.socket; });
    }
    // Stopping: the listener and whatever still waits are closed with it.
    listener_.close();
}

void RequestFront::accept(std::vector<Waiting>& waiting) {
    // Runs until accept4 fails, so the listener must be non-blocking or this would stall the whole
    // loop.
    while (true) {
        int fd = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            // Out of descriptors or memory, the connection stays queued in the kernel; accepting
            // pauses for 100 ms.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                acceptAgain_ = Clock::now() + std::chrono::milliseconds(100);
            return;  // nothing more to accept now
        }
        Connection connection{Socket(fd), {}, 0, 0};
        if (waiting.size() >= limits::kWaitingConnections) {
            answer(connection, 503, "Service Unavailable", "too many connections are waiting; try again");
            continue;
        }
        waiting.push_back({std::move(connection), Clock::now() + limits::kHeadPatience});
    }
}

// False means the connection is done with here, either passed to ready_ or ended by the client,
// and the caller must drop it. A resumed connection needs headBytes at 0, or its next head is not
// scanned.
bool RequestFront::read(Waiting& waiting) {
    Connection& connection = waiting.connection;
    // The head, and then the body when its length is known and within the
    // limit.
    size_t wanted = connection.headBytes > 0 ? connection.headBytes + waiting.bodyLength : limits::kHeadBytes;
    bool ended = false;  // the client sent all it will (or the connection broke)
    char chunk[4096];
    // Reading goes past the wanted size so that scanHead can see a head over the limit. Bytes
    // beyond the request stay in buffered, and what is left in the kernel makes the next poll
    // report the socket again.
    while (connection.buffered.size() <= wanted) {
        ssize_t got = ::recv(connection.socket.fd(), chunk, sizeof chunk, 0);
        if (got > 0) {
            if (!waiting.lingering) connection.buffered.append(chunk, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        ended = !(got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        break;
    }
    if (waiting.lingering || connection.buffered.empty()) return !ended;
    if (!waiting.started) {
        // The head's time runs from its first byte, also on a kept-alive
        // connection.
        waiting.started = true;
        // Not renewed when the head is complete, so the body must arrive within the same time.
        waiting.deadline = Clock::now() + limits::kHeadPatience;
    }
    if (connection.headBytes == 0) {
        HeadScan head = scanHead(connection.buffered);
        if (head.tooLarge) {
            answer(connection, 431, "Request Header Fields Too Large",
                   "the request's headers are larger than the server takes (" + std::to_string(limits::kHeaderLines) +
                       " lines, " + std::to_string(limits::kHeadBytes / 1024) + " KiB)");
            waiting.linger();
            return !ended;
        }
        if (head.end == 0) return !ended;
        connection.headBytes = head.end;
        // An unknown or too large length leaves bodyLength at 0, so the request goes on with its
        // head and whatever came along. With a 200-byte head and a length of 50, it waits until
        // 250 bytes are buffered.
        if (head.bodyLength && *head.bodyLength <= limits::kBodyBytes) waiting.bodyLength = *head.bodyLength;
    }
    // A client that ended early still gets its answer, of a request cut short.
    if (connection.buffered.size() < connection.headBytes + waiting.bodyLength && !ended) return true;
    // Runs on the front's own thread, so a slow ready_ would hold up the other connections.
    ready_(std::move(connection));
    return false;
}

} // namespace sim::serve
