#pragma once
// The device root: the folder that stands for "/" of the device. Every
// absolute device path the platform opens is resolved under it; the host
// sets it once at boot.

#include <filesystem>
#include <optional>
#include <string_view>

namespace foundation {

void setDeviceRoot(const std::filesystem::path& root);
std::filesystem::path deviceRoot();
// "/Library/Preferences/x.plist" -> <root>/Library/Preferences/x.plist.
// The path is normalised first and ".." never climbs above the device's
// "/", so a path read from a file or a setting cannot leave the root.
// Reads follow symbolic links inside the root as they are (the simulator
// links the module and the system's fonts into it).
std::filesystem::path resolveDevicePath(std::string_view devicePath);
// For writing: the same path with the folders on the way to it that exist
// resolved through their symbolic links, or nothing when they lead outside
// the root, so a link planted in the root cannot carry a write, a new
// folder or a socket elsewhere. The last component is not followed: a
// writer replaces what stands there.
std::optional<std::filesystem::path> resolveDevicePathForWriting(std::string_view devicePath);

} // namespace foundation
