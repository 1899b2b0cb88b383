/*
 * Makes a bundle object for an existing folder and exposes its path to messages.
 */
#include "foundation/NSBundle.h"

#include "foundation/NSFileManager.h"
#include "foundation/NSString.h"

objc::Ref<NSBundle> NSBundle::withPath(const std::string& devicePath) {
    // The empty path is refused before the file manager is asked, and a plain file is refused like
    // a missing one.
    if (devicePath.empty() || !NSFileManager::defaultManager()->fileExists(devicePath).isDirectory) return nullptr;
    objc::Ref<NSBundle> bundle = objc::make<NSBundle>();
    // Trailing slashes are then stripped down to one character, so "/a//" becomes "/a" while "/"
    // stays.
    bundle->path_ = devicePath;
    while (bundle->path_.size() > 1 && bundle->path_.back() == '/') bundle->path_.pop_back();
    return bundle;
}

objc::Class* NSBundle::staticClass() {
    static objc::Class* cls = objc::defineClass<NSBundle>("NSBundle", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::addMethod(c->metaclass(), sdk::bundleWithPath,
                        +[](id, SEL, NSString* path) { return path ? NSBundle::withPath(path->utf8()) : nullptr; });
        objc::addMethod(c, sdk::bundlePath,
                        +[](id self, SEL) { return NSString::from(static_cast<NSBundle*>(self)->bundlePath()); });
    });
    return cls;
}
