#include "foundation/Files.h"

#include "foundation/DeviceRoot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <utility>

namespace foundation {

std::optional<std::vector<uint8_t>> readDeviceFile(std::string_view devicePath) {
    std::filesystem::path path = resolveDevicePath(devicePath);
    std::error_code error;
    // Turns away folders and missing paths before opening; the error_code overload keeps a failed
    // lookup from throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

namespace {

// A writer's temporary file is named after its target: "<name>.tmp-" and
// ten of these letters.
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::string_view kTemporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTemporaryLetterCount = 10;
// A temporary file nobody has written to for this long is a killed
// writer's: a live one writes its whole file at once and renames it.
constexpr time_t kStaleTemporarySeconds = 60;

bool isTemporaryName(std::string_view name, std::string_view target) {
    if (!name.starts_with(target)) return false;
    name.remove_prefix(target.size());
    if (!name.starts_with(kTemporaryInfix)) return false;
    name.remove_prefix(kTemporaryInfix.size());
    return name.size() == kTemporaryLetterCount &&
           name.find_first_not_of(kTemporaryLetters) == std::string_view::npos;
}

// A writer killed before its rename leaves its temporary file behind, as
// large as the file it was writing. Those of this target that are regular
// files (a link of that name, a folder, anything else is left alone)
// untouched for a minute by the wall clock, whatever the device's clock
// says, are removed.
void removeStaleTemporaries(const std::filesystem::path& target) {
    int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    std::string name = target.filename().string();
    time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name, name)) continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(status.st_mode) && now - status.st_mtime >= kStaleTemporarySeconds)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(listing);  // closes `folder` too
}

// Creates a file of an unpredictable name beside `path`, exclusively and
// without following a link, so nothing planted in the folder is written
// through. Answers the descriptor and the name, or -1.
std::pair<int, std::string> createTemporaryBeside(const std::filesystem::path& path) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path.string() + std::string(kTemporaryInfix);
        for (size_t i = 0; i < kTemporaryLetterCount; ++i) name += kTemporaryLetters[random() % kTemporaryLetters.size()];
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
    removeStaleTemporaries(*path);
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
