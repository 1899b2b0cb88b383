#pragma once
// The maker's libraries the module links: the preferences provider and the
// weather library. Reached by class name and selector, as on the device.

#include "foundation/NSString.h"
#include "objc/Message.h"

#include <functional>

class NSDictionary;
class UIColor;
class UIFont;

namespace host {

inline constexpr const char* kHVPreferencesProvider = "HVPreferencesProvider";
inline constexpr const char* kHVWeatherInformationProvider = "HVWeatherInformationProvider";

namespace msg {

inline const objc::Message<objc::Ref<objc::Object>(NSString*, NSString*, NSString*, std::function<void()>)>
    initWithTweakIDDefaultsPathPostNotificationNotificationCallback{
        "initWithTweakID:defaultsPath:postNotification:notificationCallback:"};
inline const objc::Message<bool(NSString*)> boolForKey{"boolForKey:"};
inline const objc::Message<int(NSString*)> intForKey{"intForKey:"};
inline const objc::Message<float(NSString*)> floatForKey{"floatForKey:"};
inline const objc::Message<double(NSString*)> doubleForKey{"doubleForKey:"};
inline const objc::Message<objc::Ref<NSString>(NSString*)> stringForKey{"stringForKey:"};
inline const objc::Message<objc::Ref<UIColor>(NSString*)> colorForKey{"colorForKey:"};

// The weather library: its shared object (a class message) hands the
// current weather map to the block, once per request, on the main thread.
inline const objc::Message<objc::Ref<objc::Object>()> weatherSharedProvider{"sharedProvider"};
inline const objc::Message<void(std::function<void(NSDictionary*)>)> updatedWeatherWithCompletion{
    "updatedWeatherWithCompletion:"};

// The font lookup one of the maker's libraries adds to UIFont (class side):
// nil when it has no font of that name.
inline const objc::Message<objc::Ref<UIFont>(NSString*, double)> loadFontWithNameSize{"loadFontWithName:size:"};

} // namespace msg
} // namespace host
