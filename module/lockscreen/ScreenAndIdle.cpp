#include "lockscreen/ScreenAndIdle.h"

#include "core/Notify.h"
#include "core/NotificationNames.h"
#include "core/QVLProvider.h"
#include "core/Settings.h"
#include "foundation/NSNumber.h"
#include "host/SpringBoard.h"
#include "host/Weather.h"
#include "uikit/UIKitMessages.h"

#include <cmath>

namespace lockscreen {

using objc::id;
using objc::SEL;

namespace {

constexpr double kShortestIdleInterval = 3.0;

// At least 3 seconds; a delay that is not a finite number gives 3 too (an
// infinite one would keep the display lit for good; departs: see
// docs/DEPARTURES.md).
double idleInterval(double dimDelay) {
    if (!std::isfinite(dimDelay) || dimDelay < kShortestIdleInterval) return kShortestIdleInterval;
    return dimDelay;
}

substrate::Slot<void(long)> originalTurnOnScreenFully;
substrate::Slot<void(bool)> originalSetInScreenOffMode;
substrate::Slot<objc::Ref<objc::Object>(double)> originalInitWithInterval;
substrate::Slot<void(id)> originalTurnOnScreenForNotification;
substrate::Slot<void(bool)> originalTodayPadSetHidden;

void recordScreenOff(bool off) {
    objc::Ref<NSNumber> value = NSNumber::withBool(off);
    core::QVLProvider::sharedRuntimeProvider()->setValue(value, core::runtime::kQVLScreenOff);
    core::post(core::notes::kQVLScreenOffChanged, NSDictionary::with({{core::runtime::kQVLScreenOff.c_str(), value}}));
}

// Only a full display-on counts as the screen being on again.
void turnOnScreenFully(id self, SEL cmd, long source) {
    originalTurnOnScreenFully(self, cmd, source);
    recordScreenOff(false);
}

// Every call counts as going dark, also the host's own call with false on
// the way back on; the full display-on that follows records the screen on.
void setInScreenOffMode(id self, SEL cmd, bool screenOff) {
    originalSetInScreenOffMode(self, cmd, screenOff);
    recordScreenOff(true);
}

objc::Ref<objc::Object> initWithInterval(id self, SEL cmd, double interval) {
    if (!core::moduleEnabled()) return originalInitWithInterval(self, cmd, interval);
    return originalInitWithInterval(self, cmd, idleInterval(core::setting(core::keys::kQVLDimDelay)));
}

void turnOnScreenForNotification(id self, SEL cmd, id request) {
    if (core::moduleEnabled() && core::setting(core::keys::kQVLLookLater)) return;
    originalTurnOnScreenForNotification(self, cmd, request);
}

// The today page never shows the weather pad, whatever is asked.
void todayPadSetHidden(id self, SEL cmd, bool) { originalTodayPadSetHidden(self, cmd, true); }

} // namespace

core::HookRows backlightRows() {
    return {core::HookRow::replace(host::kSBBacklightController, host::msg::turnOnScreenFullyWithBacklightSource,
                                   &turnOnScreenFully, &originalTurnOnScreenFully)};
}

core::HookRows screenOffModeRows() {
    return {core::HookRow::replace(host::kSBLockScreenViewControllerBase, host::msg::setInScreenOffMode,
                                   &setInScreenOffMode, &originalSetInScreenOffMode)};
}

core::HookRows idleTimerRows() {
    return {core::HookRow::replace(host::kSBManualIdleTimer, host::msg::initWithInterval, &initWithInterval,
                                   &originalInitWithInterval)};
}

core::HookRows notificationWakeRows() {
    return {core::HookRow::replace(host::kSBNCScreenController, host::msg::turnOnScreenForNotificationRequest,
                                   &turnOnScreenForNotification, &originalTurnOnScreenForNotification)};
}

core::HookRows todayPadRows() {
    return {core::HookRow::replace(host::kWATodayPadView, sdk::setHidden, &todayPadSetHidden, &originalTodayPadSetHidden)};
}

} // namespace lockscreen
