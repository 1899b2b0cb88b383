#pragma once
// NSFileManager: existence checks and folder listings at device paths.
// Listings are sorted by name so that what the host builds from them is
// the same on every run.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <optional>
#include <string>
#include <vector>

class NSFileManager : public objc::Object {
public:
    NSFileManager() = default;
    static objc::Class* staticClass();
    static NSFileManager* defaultManager();

    struct Existence {
        bool exists = false;
        bool isDirectory = false;
    };
    Existence fileExists(const std::string& devicePath) const;
    // Names in the folder, or nothing when it cannot be listed.
    std::optional<std::vector<std::string>> contentsOfDirectory(const std::string& devicePath) const;
    // Paths relative to the folder of everything below it, depth first.
    std::optional<std::vector<std::string>> subpathsOfDirectory(const std::string& devicePath) const;
};
