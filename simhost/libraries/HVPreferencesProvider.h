#pragma once
// The maker's preferences library: settings of one domain read from the
// user's plist (/var/mobile/Library/Preferences/<tweak ID>.plist), then
// from the settings bundle's defaults file, then zero, false or nil. Both
// files are read when the provider starts and again each time the
// system-wide change notification arrives, just before the owner's
// callback runs, so the callback sees the new values.
//
// Outside input is never trusted: a missing, truncated or malformed file
// reads as empty (the other file still counts), and a value of the wrong
// type for its accessor (a string where a number belongs, a colour string
// that is no colour) counts as absent, with one log line per key.

#include "simhost/libraries/LibraryMessages.h"

#include "foundation/DarwinNotifyCenter.h"

#include <functional>
#include <set>
#include <string>

class HVPreferencesProvider : public objc::Object {
public:
    static objc::Class* staticClass();

    HVPreferencesProvider() = default;
    ~HVPreferencesProvider() override;

    objc::Ref<objc::Object> initWithTweakID(NSString* tweakID, NSString* defaultsPath, NSString* postNotification,
                                            std::function<void()> callback);

    bool boolForKey(NSString* key);
    int intForKey(NSString* key);
    float floatForKey(NSString* key);
    double doubleForKey(NSString* key);
    objc::Ref<NSString> stringForKey(NSString* key);
    objc::Ref<UIColor> colorForKey(NSString* key);

    // Reads both files again.
    void reload();

private:
    enum class Kind { Number, String, Color };
    // The first value under `key` that has the kind, user file first.
    objc::Object* lookup(NSString* key, Kind kind);
    objc::Object* acceptable(NSDictionary* settings, const std::string& key, Kind kind, const char* file);

    std::string tweakID_;
    std::string defaultsPath_;
    std::string postNotification_;
    std::function<void()> callback_;
    objc::Ref<NSDictionary> userSettings_;
    objc::Ref<NSDictionary> defaults_;
    std::set<std::string> reportedKeys_;  // wrong-typed keys already logged since the last read
    foundation::DarwinNotifyCenter::Token token_ = 0;
};
