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
    return deviceRoot() / std::filesystem::path(devicePath).relative_path();
}

} // namespace foundation
