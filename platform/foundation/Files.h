#pragma once
// Whole-file reads and writes at device paths (resolved under the device
// root). Failures answer nothing or false; callers decide what to log.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

std::optional<std::vector<uint8_t>> readDeviceFile(std::string_view devicePath);
// Writes to a temporary file beside the target ("<name>.tmp-" and ten
// letters) and renames it into place, so a reader never sees half a file.
// The folder must exist, and lie under the device root once its links are
// followed (resolveDevicePathForWriting). Temporary files of the target's
// that a killed writer left (regular files untouched for a minute) are
// removed first.
bool writeDeviceFile(std::string_view devicePath, std::string_view bytes);

// Whether taking a lock waits for another holder to let go, or answers at
// once (a thread that must stay responsive tries again later).
enum class LockWait { Block, Try };

// An advisory lock (flock) for a file's writers, held while the object
// lives: writers that read, change and write the file take turns, in this
// process and in others, so none loses another's change. It is taken on
// `<file>.lock` beside the file, because a write replaces the file itself
// by renaming. Blocking, it waits until the lock is held; trying, busy()
// tells that another holds it. held() is false when it is not held: the
// lock file cannot be opened, or the lock is busy.
class DeviceFileLock {
public:
    explicit DeviceFileLock(std::string_view devicePath, LockWait wait = LockWait::Block);
    ~DeviceFileLock();
    DeviceFileLock(const DeviceFileLock&) = delete;
    DeviceFileLock& operator=(const DeviceFileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

} // namespace foundation
