// Local notifications the module listens to, posted by anyone in the
// process with any user info: its own announcements (which other modules
// may post too), ColorFlow's, the weather library's, and the host's
// battery and power changes. Posted from the main thread with no object.

#include "FuzzedValues.h"
#include "LoadedHost.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSString.h"

#include <cstdint>

namespace {

const std::vector<std::string> kNames = {
    "kQVLPrefsChanged", "kQVLStateChanged", "kQVLHasNotificationsChanged", "kQVLMediaVisibilityChanged",
    "kQVLTodayViewVisibleChanged", "kQVLScreenOffChanged", "kQVLMediaResumed", "kQVLMediaArtworkChanged",
    "kQVLNowPlayingAppCrashed", "kQVLNowPlayingInfoChanged", "kQVLMediaDidHide", "kQVLCFWColorize", "kQVLCFWRevert",
    "ColorFlowLockScreenColorizationNotification", "ColorFlowLockScreenColorReversionNotification", "kHVWCityDidChange",
    "UIDeviceBatteryLevelDidChangeNotification", "UIDeviceBatteryStateDidChangeNotification",
    "NSProcessInfoPowerStateDidChangeNotification",
};

// The user-info keys those notifications carry, so most entries land where
// a reader looks.
const std::vector<std::string> kKeys = {
    "kState", "kQVLTodayVisible", "kQVLMediaArtwork", "kQVLIsArtworkFallBack", "kQVLHasNotifications",
    "kQVLIsShowingMediaControls", "kQVLTodayViewVisible", "kQVLScreenOff", "kQVLState", "BackgroundColor",
    "PrimaryColor", "SecondaryColor", "IsBackgroundDark", "kCurrentTemperatureForLocale", "kCurrentConditionString",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadedHost();
    fuzz::FuzzedValues values(data, size);
    while (!values.exhausted()) {
        const std::string& name = kNames[values.below(static_cast<uint32_t>(kNames.size()))];
        objc::Ref<NSDictionary> info;
        // A payload of its own length, so several posts fit one input.
        std::string bytes = values.text(200);
        fuzz::FuzzedValues entries(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (!bytes.empty()) info = entries.dictionary(kKeys);
        NSNotificationCenter::defaultCenter()->post(NSString::from(name).get(), nullptr, info.get());
    }
    fuzz::settle();
    return 0;
}
