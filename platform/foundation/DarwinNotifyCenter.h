#pragma once
// System-wide notifications: names only, no object and no payload.
//
// Observers run on the main run loop: a post enqueues the name to the main
// queue, so its observers run when the loop next turns, never inside
// post(). Posts of a name that is already waiting are coalesced, as the
// platform's are: each observer hears a name once per turn, however many
// posts arrived. Posts reach observers in this process and in
// every other process that uses the same device root: each observing
// process binds a datagram socket <root>/var/run/quorvel-notify/<pid>.sock,
// a background thread receives names there and enqueues them, and a post
// sends the name to every socket in that folder. When the device root
// changes, the next observer registration moves the socket to the new
// root. The socket is removed at exit; one left by a process that died is
// removed by the next post that finds nobody listening on it (only a
// socket: other files are never removed).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace foundation {

class DarwinNotifyCenter {
public:
    using Callback = std::function<void(const std::string& name)>;
    using Token = uint64_t;

    static DarwinNotifyCenter& shared();
    ~DarwinNotifyCenter();

    // An empty name is a programming error, as on the platform.
    Token addObserver(const std::string& name, Callback callback);
    void removeObserver(Token token);
    void post(const std::string& name);

private:
    DarwinNotifyCenter() = default;
    void deliverHere(const std::string& name);
    struct Pending {
        std::set<Token> tokens;  // the observers the name was posted to
    };
    void deliverPending(const std::string& name, Pending& pending);
    // Binds the socket for the current device root, if it is not bound there.
    void listenUnderCurrentRoot();
    void stopListening();  // under listenLock_
    void receive(int socket, int wake);

    std::mutex lock_;        // the observers and the pending names
    std::mutex listenLock_;  // the socket and its thread
    std::map<Token, std::pair<std::string, std::shared_ptr<Callback>>> observers_;
    // Names waiting for the main loop; the queued block owns each.
    std::map<std::string, std::weak_ptr<Pending>> pending_;
    Token nextToken_ = 1;
    int socket_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::string socketPath_;
    std::thread receiver_;
};

// The folder under the device root where the sockets live.
inline constexpr const char* kDarwinNotifyFolder = "/var/run/quorvel-notify";

} // namespace foundation
