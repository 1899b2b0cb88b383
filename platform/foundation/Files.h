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

// An advisory lock (flock) for a file's writers, held while the object
// lives: writers that read, change and write the file take turns, in this
// process and in others, so none loses another's change. It is taken on
// `<file>.lock` beside the file, because a write replaces the file itself
// by renaming. Blocks until the lock is held; held() is false when the lock
// file cannot be opened.
class DeviceFileLock {
public:
    explicit DeviceFileLock(std::string_view devicePath);
    ~DeviceFileLock();
    DeviceFileLock(const DeviceFileLock&) = delete;
    DeviceFileLock& operator=(const DeviceFileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace foundation
