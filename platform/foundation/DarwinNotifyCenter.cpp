/*
 * Carries named notifications between processes through one datagram socket file per listening
 * process in a common folder. A post first reaches this process's own observers, then goes as a
 * bare name to the other sockets there. A receiver thread passes incoming names to the same local
 * path, which queues one delivery per name on the main run loop, where the callbacks run. lock_
 * guards the observers and pending deliveries; listenLock_ guards the socket, its path, the wake
 * pipe and the thread.
 */
#include "foundation/DarwinNotifyCenter.h"

#include "foundation/DeviceRoot.h"
#include "foundation/NSRunLoop.h"
#include "objc/Log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace foundation {

namespace {

namespace fs = std::filesystem;

// Bounds both the names post accepts and the receive buffer, as a datagram longer than the buffer
// would be cut short.
constexpr size_t kMaxName = 1024;

std::string socketNameFor(pid_t pid) { return std::to_string(pid) + ".sock"; }

// Accepts digits followed by .sock: 42.sock passes, while .sock and a1.sock do not.
bool isSocketName(const std::string& name) {
    if (!name.ends_with(".sock") || name.size() == 5) return false;
    for (size_t i = 0; i + 5 < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Only a socket nobody listens on is removed: a file of another kind that
// merely carries a socket's name is left alone.
void removeIfSocket(const std::string& path) {
    // lstat does not follow links, so a symbolic link to a socket stays too.
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) ::unlink(path.c_str());
}

std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well: of Linux's 108 bytes, a path may use 107.
    if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

} // namespace

DarwinNotifyCenter& DarwinNotifyCenter::shared() {
    static DarwinNotifyCenter center;
    return center;
}

DarwinNotifyCenter::~DarwinNotifyCenter() {
    std::lock_guard guard(listenLock_);
    stopListening();
}

DarwinNotifyCenter::Token DarwinNotifyCenter::addObserver(const std::string& name, Callback callback) {
    if (name.empty()) objc::fatal("DarwinNotifyCenter: an observer needs a notification name");
    Token token;
    {
        std::lock_guard guard(lock_);
        token = nextToken_++;
        // Shared, so that a delivery can keep the callback alive while it runs, even if the
        // observer is removed meanwhile.
        observers_.emplace(token, std::make_pair(name, std::make_shared<Callback>(std::move(callback))));
    }
    // Called with lock_ released: this may join the receiver thread, which itself takes lock_ in
    // deliverHere, so holding it here could deadlock.
    listenUnderCurrentRoot();
    return token;
}

// An unknown token is ignored. A callback already fetched by deliverPending on another thread may
// still run after this returns.
void DarwinNotifyCenter::removeObserver(Token token) {
    std::lock_guard guard(lock_);
    observers_.erase(token);
}

// The caller holds listenLock_. The receiver is woken and joined before any descriptor is closed,
// so it cannot poll a number the system has since given to another file.
void DarwinNotifyCenter::stopListening() {
    if (receiver_.joinable()) {
        char stop = 0;
        [[maybe_unused]] ssize_t written = ::write(wakePipe_[1], &stop, 1);
        receiver_.join();
    }
    if (socket_ >= 0) {
        ::close(socket_);
        ::unlink(socketPath_.c_str());
    }
    // A failed bind leaves a pipe without a socket, so the pipe is closed independently of
    // socket_.
    for (int& fd : wakePipe_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    socket_ = -1;
    socketPath_.clear();
}

void DarwinNotifyCenter::listenUnderCurrentRoot() {
    std::optional<fs::path> folder = resolveDevicePathForWriting(kDarwinNotifyFolder);
    if (!folder) {
        objc::platformLog(std::string("DarwinNotifyCenter: ") + kDarwinNotifyFolder +
                          " leads outside the device root; other processes cannot reach this one");
        return;
    }
    std::string path = (*folder / socketNameFor(::getpid())).string();
    std::lock_guard guard(listenLock_);
    // Each added observer comes through here, so an unchanged path keeps the running receiver, and
    // a changed device root moves the socket.
    if (socket_ >= 0 && socketPath_ == path) return;
    stopListening();
    std::error_code error;
    // A failure here is not reported on its own; bind then fails and logs.
    fs::create_directories(*folder, error);
    auto address = addressOf(path);
    if (!address) {
        objc::platformLog("DarwinNotifyCenter: the socket path " + path +
                          " is too long; other processes cannot reach this one");
        return;
    }
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::pipe2(wakePipe_, O_CLOEXEC) != 0) {
        objc::platformLog(std::string("DarwinNotifyCenter: cannot open a socket: ") + std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return;
    }
    removeIfSocket(path);  // left by an earlier process with this pid
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        objc::platformLog("DarwinNotifyCenter: cannot bind " + path + ": " + std::strerror(errno));
        ::close(fd);
        return;
    }
    socket_ = fd;
    socketPath_ = path;
    // The thread gets copies of both descriptors, so it need not read members guarded by
    // listenLock_.
    receiver_ = std::thread([this, fd, wake = wakePipe_[0]] { receive(fd, wake); });
}

void DarwinNotifyCenter::receive(int socket, int wake) {
    char buffer[kMaxName];
    while (true) {
        pollfd fds[2] = {{socket, POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before the socket, so a stop request wins over datagrams still queued. The byte
        // itself is never read.
        if (fds[1].revents) return;
        ssize_t size = ::recv(socket, buffer, sizeof buffer, 0);
        if (size > 0) deliverHere(std::string(buffer, size_t(size)));
    }
}

void DarwinNotifyCenter::deliverHere(const std::string& name) {
    std::shared_ptr<Pending> queued;
    {
        std::lock_guard guard(lock_);
        // The slot is weak and the queued block holds the delivery, so a slot that cannot be
        // locked means nothing is waiting for this name.
        std::weak_ptr<Pending>& slot = pending_[name];
        std::shared_ptr<Pending> pending = slot.lock();
        bool waiting = pending != nullptr;
        if (!waiting) pending = std::make_shared<Pending>();
        // A repeated post still merges its tokens, so an observer added since the first post joins
        // the waiting delivery.
        for (const auto& [token, observer] : observers_)
            if (observer.first == name) pending->tokens.insert(token);
        if (pending->tokens.empty()) {
            // Drops the slot just created by the lookup, so names without observers do not pile
            // up.
            pending_.erase(name);
            return;
        }
        // A name already waiting for the loop is delivered once: a flood of
        // posts costs one callback per observer and turn, and no memory.
        if (waiting) return;
        slot = pending;
        queued = std::move(pending);
    }
    // The block owns the pending delivery, so one the loop drops unrun
    // does not hold back later posts of the name.
    NSRunLoop::main()->enqueue([this, name, queued] { deliverPending(name, *queued); });
}

void DarwinNotifyCenter::deliverPending(const std::string& name, Pending& pending) {
    std::set<Token> tokens;
    {
        std::lock_guard guard(lock_);
        // Emptied and unregistered before any callback runs, so a post made from a callback queues
        // a new delivery instead of joining this one.
        tokens = std::move(pending.tokens);
        pending_.erase(name);
    }
    // An observer removed before the loop turns, or by an earlier
    // callback, is not called.
    for (Token token : tokens) {
        std::shared_ptr<Callback> callback;
        {
            std::lock_guard guard(lock_);
            auto found = observers_.find(token);
            if (found == observers_.end()) continue;
            // Copied out so the callback runs without lock_ and may itself post, add or remove
            // observers.
            callback = found->second.second;
        }
        (*callback)(name);
    }
}

void DarwinNotifyCenter::post(const std::string& name) {
    if (name.empty() || name.size() > kMaxName) {
        objc::platformLog("DarwinNotifyCenter: cannot post a name of " + std::to_string(name.size()) + " bytes");
        return;
    }
    // Local observers are served directly, even when the folder cannot be resolved; the loop below
    // therefore skips this process's own socket.
    deliverHere(name);
    std::optional<fs::path> folder = resolveDevicePathForWriting(kDarwinNotifyFolder);
    if (!folder) return;
    std::string own = socketNameFor(::getpid());
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    std::error_code error;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(*folder, error)) {
        std::string file = entry.path().filename().string();
        if (!isSocketName(file) || file == own) continue;
        auto address = addressOf(entry.path().string());
        if (!address) continue;
        // MSG_DONTWAIT means a receiver whose queue is full misses this post rather than blocking
        // the sender.
        ssize_t sent = ::sendto(fd, name.data(), name.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&*address),
                                sizeof(*address));
        // Refused: nobody is bound there any more.
        if (sent < 0 && errno == ECONNREFUSED) removeIfSocket(entry.path().string());
    }
    ::close(fd);
}

} // namespace foundation
