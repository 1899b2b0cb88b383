#include "simhost/libraries/FontLoading.h"

#include "simhost/libraries/LibraryMessages.h"

#include "foundation/DeviceRoot.h"
#include "text/FontRegistry.h"
#include "uikit/UIFont.h"
#include "uikit/UIGraphicsMessages.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

using namespace objc;

namespace simhost::libraries {

namespace {

// Registers the font files of the current device root's font folder, once
// per root (a test may boot several devices in one process).
// The check runs on every font asked for by name, so it compares the root
// as it stands rather than resolving the folder's path each time.
void registerDeviceFonts() {
    static std::mutex lock;
    static std::set<std::string> registeredRoots;
    std::string root = foundation::deviceRoot().native();
    std::lock_guard<std::mutex> guard(lock);
    if (!registeredRoots.insert(root).second) return;
    std::filesystem::path folder = foundation::resolveDevicePath(kFontsFolderPath);
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (extension == ".ttf" || extension == ".otf" || extension == ".ttc") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) text::registerFontFile(file);
}

Ref<UIFont> loadFontWithNameSize(id, SEL, NSString* name, double size) {
    if (stringText(name).empty()) return nullptr;
    registerDeviceFonts();
    return send(UIFont::staticClass(), sdk::fontWithNameSize, name, size);
}

} // namespace

void addFontLoading() {
    static std::once_flag once;
    std::call_once(once, [] { addMethod(UIFont::staticClass()->metaclass(), ::libraries::msg::loadFontWithNameSize, &loadFontWithNameSize); });
}

} // namespace simhost::libraries
