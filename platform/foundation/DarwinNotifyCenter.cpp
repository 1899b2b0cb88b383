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
#include <charconv>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace foundation {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxName = 1024;

std::string socketNameFor(pid_t pid) { return std::to_string(pid) + ".sock"; }

// The process a socket's file name "<pid>.sock" names, or nothing for
// any other name.
std::optional<pid_t> socketOwner(std::string_view name) {
    if (!name.ends_with(".sock") || name.size() == 5) return std::nullopt;
    std::string_view digits = name.substr(0, name.size() - 5);
    pid_t pid = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return pid;
}

bool isSocketName(const std::string& name) { return socketOwner(name).has_value(); }

// The length of the UTF-8 sequence `text` starts with, or 0 when it is not
// a well-formed one (overlong forms, surrogates and values past U+10FFFF
// included).
size_t utf8SequenceLength(std::string_view text) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && byte(1) >= 0xA0) return 0;  // surrogate
    if (lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // past U+10FFFF
    return length;
}

// A name as a process may post and hear it: 1 to kMaxName bytes of UTF-8
// text without control characters.
bool isWellFormedName(std::string_view name) {
    if (name.empty() || name.size() > kMaxName) return false;
    while (!name.empty()) {
        size_t length = utf8SequenceLength(name);
        if (length == 0) return false;
        if (length == 1 && (static_cast<unsigned char>(name[0]) < 0x20 || name[0] == 0x7F)) return false;
        name.remove_prefix(length);
    }
    return true;
}

// Whether a datagram came from a process of this device root: sent from
// the socket "<pid>.sock" of this root's folder by that very process, as
// the kernel's credentials of the datagram tell. A sender elsewhere, one
// with no address or another process's address, is not.
bool sentFromFolder(const msghdr& message, const sockaddr_un& sender, const fs::path& folder) {
    size_t pathOffset = offsetof(sockaddr_un, sun_path);
    if (message.msg_namelen <= pathOffset || sender.sun_path[0] == '\0') return false;
    std::string_view path(sender.sun_path, strnlen(sender.sun_path, message.msg_namelen - pathOffset));
    fs::path senderPath(path);
    std::optional<pid_t> owner = socketOwner(senderPath.filename().string());
    std::error_code error;
    if (!owner || !fs::equivalent(senderPath.parent_path(), folder, error)) return false;
    for (const cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(const_cast<msghdr*>(&message), const_cast<cmsghdr*>(part))) {
        if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_CREDENTIALS) continue;
        ucred credentials{};
        std::memcpy(&credentials, CMSG_DATA(part), sizeof credentials);
        return credentials.pid == *owner;
    }
    return false;
}

// Only a socket nobody listens on is removed: a file of another kind that
// merely carries a socket's name is left alone.
void removeIfSocket(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) ::unlink(path.c_str());
}

std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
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
        observers_.emplace(token, std::make_pair(name, std::make_shared<Callback>(std::move(callback))));
    }
    listenUnderCurrentRoot();
    return token;
}

void DarwinNotifyCenter::removeObserver(Token token) {
    std::lock_guard guard(lock_);
    observers_.erase(token);
}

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
    if (socket_ >= 0 && socketPath_ == path) return;
    stopListening();
    std::error_code error;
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
    int passCredentials = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &passCredentials, sizeof passCredentials);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        objc::platformLog("DarwinNotifyCenter: cannot bind " + path + ": " + std::strerror(errno));
        ::close(fd);
        return;
    }
    socket_ = fd;
    socketPath_ = path;
    receiver_ = std::thread([this, fd, wake = wakePipe_[0], folder = *folder] { receive(fd, wake, folder); });
}

void DarwinNotifyCenter::receive(int socket, int wake, const fs::path& folder) {
    // One byte more than a name may have, so a longer datagram shows as
    // truncated instead of passing as its first kMaxName bytes.
    char buffer[kMaxName + 1];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    bool reportedRefusal = false;
    while (true) {
        pollfd fds[2] = {{socket, POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        sockaddr_un sender{};
        iovec part{buffer, sizeof buffer};
        msghdr message{};
        message.msg_name = &sender;
        message.msg_namelen = sizeof sender;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t size = ::recvmsg(socket, &message, MSG_DONTWAIT);
        if (size < 0) continue;
        std::string_view name(buffer, size_t(size));
        // Anything else is dropped here, off the main loop, so a flood of
        // garbage never reaches it.
        if (!(message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) && isWellFormedName(name) && sentFromFolder(message, sender, folder)) {
            deliverHere(std::string(name));
        } else if (!reportedRefusal) {
            reportedRefusal = true;
            objc::platformLog("DarwinNotifyCenter: ignored a datagram that is no well-formed name from a process of this "
                              "device root (further ones are ignored silently)");
        }
    }
}

void DarwinNotifyCenter::deliverHere(const std::string& name) {
    std::shared_ptr<Pending> queued;
    {
        std::lock_guard guard(lock_);
        std::weak_ptr<Pending>& slot = pending_[name];
        std::shared_ptr<Pending> pending = slot.lock();
        bool waiting = pending != nullptr;
        if (!waiting) pending = std::make_shared<Pending>();
        for (const auto& [token, observer] : observers_)
            if (observer.first == name) pending->tokens.insert(token);
        if (pending->tokens.empty()) {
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
            callback = found->second.second;
        }
        (*callback)(name);
    }
}

void DarwinNotifyCenter::post(const std::string& name) {
    if (!isWellFormedName(name)) {
        objc::platformLog("DarwinNotifyCenter: cannot post a name of " + std::to_string(name.size()) +
                          " bytes that is not UTF-8 text without control characters, of at most " + std::to_string(kMaxName));
        return;
    }
    deliverHere(name);
    // Other processes take a name only from a socket of this root's folder,
    // so the post goes out from this process's own.
    listenUnderCurrentRoot();
    std::lock_guard guard(listenLock_);
    if (socket_ < 0) return;
    fs::path folder = fs::path(socketPath_).parent_path();
    std::string own = fs::path(socketPath_).filename().string();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string file = entry.path().filename().string();
        if (!isSocketName(file) || file == own) continue;
        auto address = addressOf(entry.path().string());
        if (!address) continue;
        ssize_t sent = ::sendto(socket_, name.data(), name.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&*address),
                                sizeof(*address));
        // Refused: nobody is bound there any more.
        if (sent < 0 && errno == ECONNREFUSED) removeIfSocket(entry.path().string());
    }
}

} // namespace foundation
