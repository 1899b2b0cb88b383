#include "foundation/Files.h"

#include "foundation/DeviceRoot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>

namespace foundation {

std::optional<std::vector<uint8_t>> readDeviceFile(std::string_view devicePath) {
    std::filesystem::path path = resolveDevicePath(devicePath);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

namespace {

// Creates a file of an unpredictable name beside `path`, exclusively and
// without following a link, so nothing planted in the folder is written
// through. Answers the descriptor and the name, or -1.
std::pair<int, std::string> createTemporaryBeside(const std::filesystem::path& path) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path.string() + ".tmp-";
        for (int i = 0; i < 10; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return {fd, name};
        if (errno != EEXIST) break;
    }
    return {-1, {}};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

} // namespace

bool writeDeviceFile(std::string_view devicePath, std::string_view bytes) {
    std::optional<std::filesystem::path> path = resolveDevicePathForWriting(devicePath);
    if (!path) return false;
    auto [fd, temporary] = createTemporaryBeside(*path);
    if (fd < 0) return false;
    bool written = writeAll(fd, bytes);
    written = ::close(fd) == 0 && written;
    // rename replaces whatever stands at the target, a link included,
    // and never writes through it.
    if (written && ::rename(temporary.c_str(), path->c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

DeviceFileLock::DeviceFileLock(std::string_view devicePath, LockWait wait) {
    std::optional<std::filesystem::path> path = resolveDevicePathForWriting(std::string(devicePath) + ".lock");
    if (!path) return;
    fd_ = ::open(path->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    int operation = wait == LockWait::Try ? LOCK_EX | LOCK_NB : LOCK_EX;
    while (::flock(fd_, operation) != 0) {
        if (errno == EINTR) continue;
        busy_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

DeviceFileLock::~DeviceFileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

} // namespace foundation
