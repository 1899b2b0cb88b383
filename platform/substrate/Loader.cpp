/*
 * Opens shared libraries with dlopen and logs the ones that fail. One entry point loads a whole
 * folder in name order, the other a single file given by its device path.
 */
#include "substrate/Loader.h"

#include "foundation/DeviceRoot.h"
#include "objc/Log.h"

#include <dlfcn.h>

#include <algorithm>

namespace substrate {

namespace {
// dlopen that says why a library could not be opened.
void* openLibrary(const std::filesystem::path& path, int mode) {
    void* handle = dlopen(path.c_str(), mode);
    if (!handle) {
        // Read once, right after the failure, because dlerror clears its message when read.
        const char* why = dlerror();
        objc::platformLog("substrate: cannot load " + path.string() + ": " + (why ? why : "unknown error"));
    }
    return handle;
}
} // namespace

std::vector<LoadedLibrary> loadDynamicLibraries(const std::filesystem::path& root) {
    // The leading slash has to go: joining an absolute path would discard the root.
    std::filesystem::path folder = root / std::filesystem::path(kDynamicLibrariesPath).relative_path();
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // The length test leaves out a file named just ".dylib".
        if (name.size() > 6 && name.ends_with(".dylib") && entry.is_regular_file()) names.push_back(name);
    }
    // Directory order is unspecified. The sort is by byte, so "B.dylib" comes before "a.dylib".
    std::sort(names.begin(), names.end());
    std::vector<LoadedLibrary> loaded;
    for (const std::string& name : names) {
        // RTLD_NOW makes an unresolved function fail here, where it is logged, and RTLD_GLOBAL
        // offers the library's symbols to those loaded after it.
        if (void* handle = openLibrary(folder / name, RTLD_NOW | RTLD_GLOBAL)) loaded.push_back({name, handle});
    }
    return loaded;
}

void* dlopenDevicePath(const std::string& devicePath, int mode) {
    std::filesystem::path path = foundation::resolveDevicePath(devicePath);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return nullptr;
    return openLibrary(path, mode);
}

} // namespace substrate
