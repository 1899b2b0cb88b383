#pragma once
// The home-screen process's own classes that the module's lock-screen
// behaviour replaces: the dashboard and its chrome, the notification list
// controller, the display and idle handling. Reached by class name and
// selector, as on the device.

#include "objc/Message.h"
#include "quartz/CGGeometry.h"

namespace host {

inline constexpr const char* kSBDashBoardNotificationListViewController = "SBDashBoardNotificationListViewController";
inline constexpr const char* kSBDashBoardBackgroundView = "SBDashBoardBackgroundView";
inline constexpr const char* kSBPagedScrollView = "SBPagedScrollView";
inline constexpr const char* kSBDashBoardMainPageView = "SBDashBoardMainPageView";
inline constexpr const char* kSBDashBoardScrollModifierSettings = "SBDashBoardScrollModifierSettings";
inline constexpr const char* kSBDashBoardViewController = "SBDashBoardViewController";
inline constexpr const char* kSBDashBoardView = "SBDashBoardView";
inline constexpr const char* kSBLockScreenViewControllerBase = "SBLockScreenViewControllerBase";
inline constexpr const char* kSBBacklightController = "SBBacklightController";
inline constexpr const char* kSBManualIdleTimer = "SBManualIdleTimer";
inline constexpr const char* kSBNCScreenController = "SBNCScreenController";
inline constexpr const char* kSBLockScreenManager = "SBLockScreenManager";

namespace msg {

// SBLockScreenManager
inline const objc::Message<objc::Ref<objc::Object>()> sharedInstance{"sharedInstance"};  // class side
inline const objc::Message<bool()> isLockScreenVisible{"isLockScreenVisible"};

// A dashboard page content's rank among the lock screen's contents; the
// calendar peer's page controller answers it too.
inline const objc::Message<long()> presentationPriority{"presentationPriority"};

// SBDashBoardNotificationListViewController
inline const objc::Message<objc::Ref<objc::Object>()> notificationListScrollView{"notificationListScrollView"};
inline const objc::Message<bool()> hasContent{"hasContent"};
inline const objc::Message<void(bool)> setListHasContent{"_setListHasContent:"};
inline const objc::Message<void()> updatePresentation{"_updatePresentation"};
inline const objc::Message<CGRect()> suggestedListViewFrame{"_suggestedListViewFrame"};

// SBDashBoardBackgroundView
inline const objc::Message<double(long)> tintValueForBackgroundStyle{"_tintValueForBackgroundStyle:"};
inline const objc::Message<double(long)> darkenValueForBackgroundStyle{"_darkenValueForBackgroundStyle:"};

// SBPagedScrollView
inline const objc::Message<bool()> delaysContentTouches{"delaysContentTouches"};

// SBDashBoardMainPageView
inline const objc::Message<void()> layoutCallToActionLabel{"_layoutCallToActionLabel"};
inline const objc::Message<objc::Ref<objc::Object>()> callToActionLabel{"callToActionLabel"};

// SBDashBoardScrollModifierSettings
inline const objc::Message<void(double)> setMaxScrollDistance{"setMaxScrollDistance:"};
inline const objc::Message<void(bool)> setCancelScrollingIfTooMuchDrag{"setCancelScrollingIfTooMuchDrag:"};
inline const objc::Message<void(double)> setAccumulatedDragThresholdPercentage{"setAccumulatedDragThresholdPercentage:"};

// SBDashBoardViewController
inline const objc::Message<void(bool, bool, bool)> transitionChargingViewToVisible{
    "_transitionChargingViewToVisible:showBattery:animated:"};
inline const objc::Message<bool()> wantsTimeInStatusBar{"wantsTimeInStatusBar"};
inline const objc::Message<bool()> shouldShowLockStatusBarTime{"shouldShowLockStatusBarTime"};
inline const objc::Message<void()> updatePageControl{"_updatePageControl"};
inline const objc::Message<long()> lastSettledPageIndex{"lastSettledPageIndex"};
inline const objc::Message<long()> indexOfTodayPage{"_indexOfTodayPage"};

// SBDashBoardView
inline const objc::Message<void(bool)> setDateViewIsVibrant{"setDateViewIsVibrant:"};

// SBLockScreenViewControllerBase
inline const objc::Message<void(bool)> setInScreenOffMode{"setInScreenOffMode:"};

// SBBacklightController
inline const objc::Message<void(long)> turnOnScreenFullyWithBacklightSource{"turnOnScreenFullyWithBacklightSource:"};

// SBManualIdleTimer
inline const objc::Message<objc::Ref<objc::Object>(double)> initWithInterval{"initWithInterval:"};

// SBNCScreenController
inline const objc::Message<void(objc::id)> turnOnScreenForNotificationRequest{"turnOnScreenForNotificationRequest:"};

} // namespace msg
} // namespace host
