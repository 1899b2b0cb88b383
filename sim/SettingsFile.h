#pragma once
// The user settings file of the device root the process is on, as a whole:
// read, written out as the device's own plist, checked as a settings plist
// and changed under its lock. `prefs` and the live preview's export,
// import, undo and reset go through here, so a file one of them writes the
// other takes.

#include "foundation/Files.h"
#include "foundation/NSDictionary.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The user settings as they are found. An absent file is no problem (a
// fresh root has none); one that cannot be read has had its log line.
struct UserSettings {
    enum class State { Absent, Read, Unreadable } state;
    objc::Ref<NSDictionary> values;  // empty unless read
};
UserSettings readUserSettings();

// The user settings as the device's XML plist; nothing when the file
// cannot be read.
std::optional<std::vector<uint8_t>> exportUserSettings();

// A file offered as the user settings: the dictionary to write, or null
// and why not: it is no property list at all, or one that is not settings
// (a line per problem). `name` names the file in the log.
struct OfferedSettings {
    objc::Ref<NSDictionary> values;
    bool propertyList = false;
    std::vector<std::string> problems;
};
OfferedSettings readSettingsPlist(const std::vector<uint8_t>& bytes, const std::string& name);

// Changes the user settings under the file's lock, so that parallel
// writers lose no change, then announces the change as the settings bundle
// does. A file that cannot be read is replaced, its bytes kept beside it
// ("<name>.unreadable") for whoever wants to repair it by hand. With
// LockWait::Try, a lock another process holds leaves the file as it was
// and says so (`busy`), instead of waiting: the preview's host thread must
// never wait for another process.
struct SettingsChange {
    bool written = false;
    std::string problem;  // why not written
    std::string note;     // the unreadable file replaced, when it was
    bool busy = false;    // not written: another process holds the lock
};
SettingsChange changeUserSettings(const std::function<void(NSMutableDictionary&)>& change,
                                  foundation::LockWait wait = foundation::LockWait::Block);
// Every user setting replaced by `values`.
SettingsChange replaceUserSettings(const NSDictionary& values, foundation::LockWait wait = foundation::LockWait::Block);

} // namespace sim
