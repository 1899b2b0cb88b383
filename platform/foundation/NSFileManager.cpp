#include "foundation/NSFileManager.h"

#include "foundation/DeviceRoot.h"
#include "foundation/NSArray.h"
#include "foundation/NSError.h"
#include "foundation/NSString.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

objc::Ref<NSArray> stringArray(const std::vector<std::string>& names) {
    std::vector<objc::Ref<objc::Object>> items;
    for (const std::string& name : names) items.push_back(NSString::from(name));
    return NSArray::with(std::move(items));
}

// Appends the entries in name order, each folder followed at once by what lies below it: a folder
// a holding b.txt, next to a file c, gives a, a/b.txt, c. A nested folder that cannot be opened
// adds no children and reports no error, but its own name is already in the list.
void collectSubpaths(const fs::path& folder, const fs::path& prefix, std::vector<std::string>& out) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(folder, error)) entries.push_back(entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries) {
        fs::path relative = prefix / entry.path().filename();
        out.push_back(relative.string());
        std::error_code kindError;
        // is_directory follows links, so the symlink test is what keeps a link to a parent folder
        // from recursing without end. The link itself is still listed.
        if (entry.is_directory(kindError) && !entry.is_symlink(kindError)) collectSubpaths(entry.path(), relative, out);
    }
}

objc::Ref<NSArray> listing(const std::optional<std::vector<std::string>>& names, NSString* path,
                           objc::Ref<NSError>* error) {
    // An empty folder is a success and gives an empty array. Only nullopt gives nil and writes
    // *error, and error itself may be null.
    if (names) return stringArray(*names);
    if (error)
        *error = NSError::with("NSCocoaErrorDomain", 260,
                               "The folder \"" + stringText(path) + "\" doesn't exist or cannot be read.");
    return nullptr;
}

} // namespace

NSFileManager* NSFileManager::defaultManager() {
    static NSFileManager* shared = objc::makeForProcessLifetime<NSFileManager>();
    return shared;
}

NSFileManager::Existence NSFileManager::fileExists(const std::string& devicePath) const {
    std::error_code error;
    // status follows links, so a link whose target is gone counts as absent.
    fs::file_status status = fs::status(foundation::resolveDevicePath(devicePath), error);
    if (error || !fs::exists(status)) return {};
    return {true, fs::is_directory(status)};
}

std::optional<std::vector<std::string>> NSFileManager::contentsOfDirectory(const std::string& devicePath) const {
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(foundation::resolveDevicePath(devicePath), error))
        names.push_back(entry.path().filename().string());
    if (error) return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::vector<std::string>> NSFileManager::subpathsOfDirectory(const std::string& devicePath) const {
    fs::path folder = foundation::resolveDevicePath(devicePath);
    std::error_code error;
    // collectSubpaths drops errors from opening a folder, so without this test a missing path or a
    // plain file would come back as an empty list.
    if (!fs::is_directory(folder, error)) return std::nullopt;
    std::vector<std::string> out;
    collectSubpaths(folder, {}, out);
    return out;
}

objc::Class* NSFileManager::staticClass() {
    static objc::Class* cls = objc::defineClass<NSFileManager>("NSFileManager", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::addMethod(c->metaclass(), sdk::defaultManager, +[](id, SEL) {
            return objc::Ref<NSFileManager>(NSFileManager::defaultManager());
        });
        objc::addMethod(c, sdk::fileExistsAtPath, +[](id obj, SEL, NSString* path) {
            return path && static_cast<NSFileManager*>(obj)->fileExists(path->utf8()).exists;
        });
        objc::addMethod(c, sdk::fileExistsAtPathIsDirectory, +[](id obj, SEL, NSString* path, bool* isDirectory) {
            Existence found = path ? static_cast<NSFileManager*>(obj)->fileExists(path->utf8()) : Existence{};
            if (isDirectory) *isDirectory = found.isDirectory;
            return found.exists;
        });
        objc::addMethod(c, sdk::contentsOfDirectoryAtPathError, +[](id obj, SEL, NSString* path, objc::Ref<NSError>* error) {
            return listing(static_cast<NSFileManager*>(obj)->contentsOfDirectory(stringText(path)), path, error);
        });
        objc::addMethod(c, sdk::subpathsOfDirectoryAtPathError, +[](id obj, SEL, NSString* path, objc::Ref<NSError>* error) {
            return listing(static_cast<NSFileManager*>(obj)->subpathsOfDirectory(stringText(path)), path, error);
        });
    });
    return cls;
}
