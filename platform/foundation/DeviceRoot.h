#pragma once
// The device root: the folder that stands for "/" of the device. Every
// absolute device path the platform opens is resolved under it; the host
// sets it once at boot.

#include <filesystem>
#include <string_view>

namespace foundation {

void setDeviceRoot(const std::filesystem::path& root);
std::filesystem::path deviceRoot();
// "/Library/Preferences/x.plist" -> <root>/Library/Preferences/x.plist.
// The path is normalised first and ".." never climbs above the device's
// "/", so a path read from a file or a setting cannot leave the root.
// (Symbolic links inside the root are followed as they are.)
std::filesystem::path resolveDevicePath(std::string_view devicePath);

} // namespace foundation
