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
// Only the platform's and the module's own fixed paths are joined this way.
std::filesystem::path resolveDevicePath(std::string_view devicePath);

} // namespace foundation
