#include "lockscreen/DashboardChrome.h"

#include "core/Notify.h"
#include "core/NotificationNames.h"
#include "core/QVLProvider.h"
#include "core/Settings.h"
#include "foundation/NSNumber.h"
#include "host/SpringBoard.h"

namespace lockscreen {

using objc::id;
using objc::SEL;

namespace {

substrate::Slot<double(long)> originalTintValue;
substrate::Slot<double(long)> originalDarkenValue;
substrate::Slot<bool()> originalDelaysContentTouches;
substrate::Slot<void()> originalLayoutCallToActionLabel;
substrate::Slot<objc::Ref<objc::Object>()> originalCallToActionLabel;
substrate::Slot<void(double)> originalSetMaxScrollDistance;
substrate::Slot<void(bool)> originalSetCancelScrollingIfTooMuchDrag;
substrate::Slot<void(double)> originalSetAccumulatedDragThresholdPercentage;
substrate::Slot<void(bool, bool, bool)> originalTransitionChargingView;
substrate::Slot<bool()> originalWantsTimeInStatusBar;
substrate::Slot<bool()> originalShouldShowLockStatusBarTime;
substrate::Slot<void()> originalUpdatePageControl;

// The wallpaper (or the artwork behind the pages) is shown as it is, in
// every background style and whatever the master switch.
double noTint(id, SEL, long) { return 0.0; }
double noDarkening(id, SEL, long) { return 0.0; }

// Touches reach the pages' content at once.
bool delaysContentTouches(id, SEL) { return false; }

bool callToActionLabelRemoved() {
    return core::moduleEnabled() && core::setting(core::keys::kQVLCallToActionLabelDisabled);
}

void layoutCallToActionLabel(id self, SEL cmd) {
    if (callToActionLabelRemoved()) return;
    originalLayoutCallToActionLabel(self, cmd);
}

objc::Ref<objc::Object> callToActionLabel(id self, SEL cmd) {
    if (callToActionLabelRemoved()) return nullptr;
    return originalCallToActionLabel(self, cmd);
}

// The scroll setters change the value on its way to the host's setter.
void setMaxScrollDistance(id self, SEL cmd, double distance) {
    originalSetMaxScrollDistance(self, cmd, core::moduleEnabled() ? core::setting(core::keys::kQVLScrollSensitivity) : distance);
}

void setCancelScrollingIfTooMuchDrag(id self, SEL cmd, bool cancel) {
    originalSetCancelScrollingIfTooMuchDrag(self, cmd, core::moduleEnabled() ? false : cancel);
}

constexpr double kDragThresholdPercentage = 25.0;

void setAccumulatedDragThresholdPercentage(id self, SEL cmd, double percentage) {
    originalSetAccumulatedDragThresholdPercentage(self, cmd, core::moduleEnabled() ? kDragThresholdPercentage : percentage);
}

// The module's battery gauge stands in for the host's charging view.
void transitionChargingView(id self, SEL cmd, bool visible, bool showBattery, bool animated) {
    if (core::moduleEnabled()) return;
    originalTransitionChargingView(self, cmd, visible, showBattery, animated);
}

// Both status-bar questions share one rule; turning the time off wins
// over forcing it on.
bool statusBarTime(const substrate::Slot<bool()>& original, id self, SEL cmd) {
    if (core::moduleEnabled()) {
        if (core::setting(core::keys::kQVLStatusBarTimeDisabled)) return false;
        if (core::setting(core::keys::kQVLStatusBarTimeForced)) return true;
    }
    return original(self, cmd);
}

bool wantsTimeInStatusBar(id self, SEL cmd) { return statusBarTime(originalWantsTimeInStatusBar, self, cmd); }
bool shouldShowLockStatusBarTime(id self, SEL cmd) { return statusBarTime(originalShouldShowLockStatusBarTime, self, cmd); }

// The page control follows every settled page, so it is where the today
// page is noticed; the store and the observers hear only of changes.
void updatePageControl(id self, SEL cmd) {
    originalUpdatePageControl(self, cmd);
    if (!core::moduleEnabled()) return;
    bool visible = objc::send(self, host::msg::lastSettledPageIndex) == objc::send(self, host::msg::indexOfTodayPage);
    objc::Ref<core::QVLProvider> store = core::QVLProvider::sharedRuntimeProvider();
    if (store->boolFor(core::runtime::kQVLTodayViewVisible) == visible) return;
    objc::Ref<NSNumber> value = NSNumber::withBool(visible);
    store->setValue(value, core::runtime::kQVLTodayViewVisible);
    store->postStateChangedNotification();
    core::post(core::notes::kQVLTodayViewVisibleChanged, NSDictionary::with({{core::notes::kQVLTodayVisible.c_str(), value}}));
}

} // namespace

core::HookRows backgroundAndPagingRows() {
    return {
        core::HookRow::replace(host::kSBDashBoardBackgroundView, host::msg::tintValueForBackgroundStyle, &noTint,
                               &originalTintValue),
        core::HookRow::replace(host::kSBDashBoardBackgroundView, host::msg::darkenValueForBackgroundStyle, &noDarkening,
                               &originalDarkenValue),
        core::HookRow::replace(host::kSBPagedScrollView, host::msg::delaysContentTouches, &delaysContentTouches,
                               &originalDelaysContentTouches),
    };
}

core::HookRows callToActionRows() {
    return {
        core::HookRow::replace(host::kSBDashBoardMainPageView, host::msg::layoutCallToActionLabel, &layoutCallToActionLabel,
                               &originalLayoutCallToActionLabel),
        core::HookRow::replace(host::kSBDashBoardMainPageView, host::msg::callToActionLabel, &callToActionLabel,
                               &originalCallToActionLabel),
    };
}

core::HookRows scrollModifierRows() {
    const char* settings = host::kSBDashBoardScrollModifierSettings;
    return {
        core::HookRow::replace(settings, host::msg::setMaxScrollDistance, &setMaxScrollDistance,
                               &originalSetMaxScrollDistance),
        core::HookRow::replace(settings, host::msg::setCancelScrollingIfTooMuchDrag, &setCancelScrollingIfTooMuchDrag,
                               &originalSetCancelScrollingIfTooMuchDrag),
        core::HookRow::replace(settings, host::msg::setAccumulatedDragThresholdPercentage,
                               &setAccumulatedDragThresholdPercentage, &originalSetAccumulatedDragThresholdPercentage),
    };
}

core::HookRows dashboardControllerRows() {
    const char* dashboard = host::kSBDashBoardViewController;
    return {
        core::HookRow::replace(dashboard, host::msg::transitionChargingViewToVisible, &transitionChargingView,
                               &originalTransitionChargingView),
        core::HookRow::replace(dashboard, host::msg::wantsTimeInStatusBar, &wantsTimeInStatusBar,
                               &originalWantsTimeInStatusBar),
        core::HookRow::replace(dashboard, host::msg::shouldShowLockStatusBarTime, &shouldShowLockStatusBarTime,
                               &originalShouldShowLockStatusBarTime),
        core::HookRow::replace(dashboard, host::msg::updatePageControl, &updatePageControl, &originalUpdatePageControl),
    };
}

} // namespace lockscreen
