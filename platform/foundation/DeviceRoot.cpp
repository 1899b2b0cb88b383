/*
 * Holds the root behind a mutex and maps device paths under it by rebuilding them part by part,
 * purely on the text and without touching the disk.
 */
#include "foundation/DeviceRoot.h"

#include <mutex>

namespace foundation {

namespace {
std::mutex rootLock;
std::filesystem::path& rootStorage() {
    static std::filesystem::path root = "/";
    return root;
}
} // namespace

void setDeviceRoot(const std::filesystem::path& root) {
    std::lock_guard guard(rootLock);
    rootStorage() = root;
}

std::filesystem::path deviceRoot() {
    std::lock_guard guard(rootLock);
    return rootStorage();
}

std::filesystem::path resolveDevicePath(std::string_view devicePath) {
    std::filesystem::path inside;
    // relative_path() drops the leading "/"; appending an absolute path with "/" would replace the
    // root instead of extending it.
    for (const auto& part : std::filesystem::path(devicePath).relative_path()) {
        if (part == "." || part.empty()) continue;
        if (part == "..") {
            // At the top ".." is dropped: "/a/../../b" goes a, empty, empty, b and gives <root>/b.
            if (!inside.empty()) inside = inside.parent_path();
            continue;
        }
        inside /= part;
    }
    return deviceRoot() / inside;
}

} // namespace foundation
