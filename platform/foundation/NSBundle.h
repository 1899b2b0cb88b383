#pragma once
// NSBundle: a folder of resources named by its device path. Only what
// finding a resource by bundle needs: a bundle is made for a folder that
// exists and answers its path; images are looked up in it by UIImage.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <string>

class NSBundle : public objc::Object {
public:
    NSBundle() = default;
    static objc::Class* staticClass();

    // +bundleWithPath:: null when `devicePath` is not an existing folder,
    // as the platform answers nil for a path that names no bundle. The path
    // is kept without its trailing "/".
    static objc::Ref<NSBundle> withPath(const std::string& devicePath);

    const std::string& bundlePath() const { return path_; }

private:
    std::string path_;
};
