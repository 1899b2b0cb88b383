/*
 * Holds one process-wide root path and maps device paths to host paths below it. Setting and
 * reading the root take the same lock, and deviceRoot() hands out a copy. resolveDevicePath()
 * works on the text alone; the writing variant starts from its result and then consults the disk.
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
    // relative_path() drops the leading slash, because appending an absolute part would replace
    // the path gathered so far. "/a/../../b" adds a, drops it, ignores the second ".." and ends as
    // b under the root.
    for (const auto& part : std::filesystem::path(devicePath).relative_path()) {
        if (part == "." || part.empty()) continue;
        if (part == "..") {
            if (!inside.empty()) inside = inside.parent_path();
            continue;
        }
        inside /= part;
    }
    return deviceRoot() / inside;
}

std::optional<std::filesystem::path> resolveDevicePathForWriting(std::string_view devicePath) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path root = fs::canonical(deviceRoot(), error);
    if (error) return std::nullopt;
    fs::path target = resolveDevicePath(devicePath).lexically_relative(deviceRoot());
    if (target == ".") return root;
    // The folders that exist, with their links followed; what does not exist
    // yet is created below them.
    fs::path existing = root;
    fs::path rest;
    for (const auto& part : target.parent_path()) {
        std::error_code missing;
        // After the first missing folder the later parts only collect in rest: with just /a
        // present, /a/new/b/f leaves existing at a and rest at new/b.
        if (rest.empty() && fs::is_directory(existing / part, missing)) existing = fs::canonical(existing / part, error);
        else rest /= part;
        if (error) return std::nullopt;
    }
    fs::path inside = existing.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    return existing / rest / target.filename();
}

} // namespace foundation
