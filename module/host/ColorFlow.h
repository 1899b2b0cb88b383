#pragma once
// The ColorFlow 3 peer: its files on the device and the user-info keys of
// its lock-screen announcements.

#include "foundation/NSString.h"

namespace host {

inline constexpr const char* kColorFlowLibraryPath = "/Library/MobileSubstrate/DynamicLibraries/ColorFlow3.dylib";
// The peer's preferences file, a property-list dictionary.
inline constexpr const char* kColorFlowPreferencesPath = "/var/mobile/Library/Preferences/colorflow3.plist";
inline constexpr const char* kColorFlowLockScreenEnabled = "LockScreenEnabled";

inline constexpr NSStringConstant kColorFlowBackgroundColor{"BackgroundColor"};
inline constexpr NSStringConstant kColorFlowPrimaryColor{"PrimaryColor"};
inline constexpr NSStringConstant kColorFlowSecondaryColor{"SecondaryColor"};
inline constexpr NSStringConstant kColorFlowIsBackgroundDark{"IsBackgroundDark"};

} // namespace host
