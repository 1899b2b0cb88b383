#pragma once
// Loading libraries the way the hooking framework does: every ".dylib" of
// the device's DynamicLibraries folder (ELF shared objects under that name),
// in name order, so that their load-time constructors run.

#include <filesystem>
#include <string>
#include <vector>

namespace substrate {

inline constexpr const char* kDynamicLibrariesPath = "/Library/MobileSubstrate/DynamicLibraries";

struct LoadedLibrary {
    std::string name;      // file name, for example "Quorvel.dylib"
    void* handle = nullptr;
};

// Opens every library of <deviceRoot>/Library/MobileSubstrate/DynamicLibraries
// in name order. A library that fails to open is logged and skipped. Opening
// the same file again does not run its constructors again.
std::vector<LoadedLibrary> loadDynamicLibraries(const std::filesystem::path& deviceRoot);

// dlopen of a device path (resolved under the device root) for the module's own use. A missing file is not
// an error: it answers null quietly.
void* dlopenDevicePath(const std::string& devicePath, int mode);

} // namespace substrate
