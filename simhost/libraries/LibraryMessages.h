#pragma once
// The messages of the maker's libraries: the preferences provider, the
// weather library and the font lookup one of them adds to UIFont.

#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"

#include <functional>

class UIColor;
class UIFont;

namespace libraries::msg {

using objc::Message;
using objc::Object;
using objc::Ref;

// HVPreferencesProvider
inline const Message<Ref<Object>(NSString*, NSString*, NSString*, std::function<void()>)>
    initWithTweakIDDefaultsPathPostNotificationNotificationCallback{
        "initWithTweakID:defaultsPath:postNotification:notificationCallback:"};
inline const Message<bool(NSString*)> boolForKey{"boolForKey:"};
inline const Message<int(NSString*)> intForKey{"intForKey:"};
inline const Message<float(NSString*)> floatForKey{"floatForKey:"};
inline const Message<double(NSString*)> doubleForKey{"doubleForKey:"};
inline const Message<Ref<NSString>(NSString*)> stringForKey{"stringForKey:"};
inline const Message<Ref<UIColor>(NSString*)> colorForKey{"colorForKey:"};

// HVWeatherInformationProvider (sharedProvider is a class message)
inline const Message<Ref<Object>()> sharedProvider{"sharedProvider"};
inline const Message<void(std::function<void(NSDictionary*)>)> updatedWeatherWithCompletion{
    "updatedWeatherWithCompletion:"};
inline const Message<Ref<NSDictionary>()> currentWeather{"currentWeather"};

// UIFont, class side, added by the maker's library.
inline const Message<Ref<UIFont>(NSString*, double)> loadFontWithNameSize{"loadFontWithName:size:"};

} // namespace libraries::msg

namespace libraries {
// Posted on the default centre with the new weather dictionary as user info.
inline constexpr const char* kHVWCityDidChange = "kHVWCityDidChange";
} // namespace libraries
