#pragma once
// Property lists through libplist: XML or binary bytes to Foundation values
// (NSDictionary, NSArray, NSString, NSNumber, NSData, NSDate) and back.
// Bad input never crashes: a missing, truncated or malformed file, or a top
// level of the wrong kind, gives one clear log line and no value.

#include "foundation/Files.h"
#include "objc/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class NSMutableDictionary;

namespace foundation {

enum class PropertyListFormat { Xml, Binary };

// `source` names the input in the log line (a path, "data").
objc::Ref<objc::Object> parsePropertyList(const std::vector<uint8_t>& bytes, std::string_view source);
// Nothing (and a log line) when the value holds something a property list
// cannot (NSNull, NSValue, other classes).
std::optional<std::vector<uint8_t>> serializePropertyList(objc::Object* root, PropertyListFormat format);

objc::Ref<objc::Object> readPropertyListFile(std::string_view devicePath);
bool writePropertyListFile(objc::Object* root, std::string_view devicePath, PropertyListFormat format);

// Read, change and write back the dictionary at `devicePath` under the
// file's lock (DeviceFileLock), so concurrent writers lose no change. A
// missing file reads as empty, and so does an unreadable one after its log
// line, so a broken file is replaced by a sound one. False, with a log
// line, when the file cannot be locked or written.
bool updateDictionaryFile(std::string_view devicePath, PropertyListFormat format,
                          const std::function<void(NSMutableDictionary&)>& change);
// The same, waiting for the lock or only trying it: with LockWait::Try,
// Busy, with nothing read, changed or written, while another writer holds
// it.
enum class DictionaryUpdate { Done, Busy, Failed };
DictionaryUpdate updateDictionaryFile(std::string_view devicePath, PropertyListFormat format,
                                      const std::function<void(NSMutableDictionary&)>& change, LockWait wait);

// The file's top level if it is a T (NSDictionary for
// dictionaryWithContentsOfFile:), else nothing with a log line.
template <class T>
objc::Ref<T> readPropertyListFile(std::string_view devicePath);

void logWrongTopLevel(std::string_view devicePath, const char* expected);

template <class T>
objc::Ref<T> readPropertyListFile(std::string_view devicePath) {
    objc::Ref<objc::Object> root = readPropertyListFile(devicePath);
    if (!root) return nullptr;
    objc::Ref<T> typed = objc::dynamic_ref_cast<T>(root);
    if (!typed) logWrongTopLevel(devicePath, T::staticClass()->name().c_str());
    return typed;
}

} // namespace foundation
