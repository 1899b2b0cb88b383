#pragma once
// The maker's libraries the module links: the preferences provider and the
// weather library. Reached by class name and selector, as on the device.

#include "foundation/NSString.h"
#include "objc/Message.h"

#include <functional>

class NSDictionary;
class UIColor;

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

} // namespace msg
} // namespace host
