// Posts system-wide notifications from a separate process:
//   quorvel_notify_post <device root> <name>
//   quorvel_notify_post <device root> --raw <count> <hex bytes>
// The second form sends the bytes, count times, as a datagram to every
// socket of the root's folder from a socket of its own there, as a
// process of the device would, but without the centre's checks: how a
// broken or hostile process of the device would send garbage.
#include "foundation/DarwinNotifyCenter.h"
#include "foundation/DeviceRoot.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

int sendRaw(const std::string& bytes, int count) {
    std::filesystem::path folder = foundation::resolveDevicePath(foundation::kDarwinNotifyFolder);
    std::string own = (folder / (std::to_string(::getpid()) + ".sock")).string();
    int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un self = addressOf(own);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) return 1;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path() == own) continue;
        sockaddr_un peer = addressOf(entry.path().string());
        for (int i = 0; i < count; ++i)
            ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    }
    ::close(fd);
    ::unlink(own.c_str());
    return 0;
}

std::string fromHex(const char* hex) {
    std::string bytes;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) bytes.push_back(static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[2]) == "--raw") {
        foundation::setDeviceRoot(argv[1]);
        return sendRaw(fromHex(argv[4]), std::atoi(argv[3]));
    }
    if (argc != 3) return 2;
    foundation::setDeviceRoot(argv[1]);
    foundation::DarwinNotifyCenter::shared().post(argv[2]);
    return 0;
}
