#pragma once
// The module's content in the host's lock-screen clock view: the host's own
// time and date are kept invisible, and the view holds up to three format
// labels (time, date, weather) and the battery gauge instead. The view's
// visibility follows the lock-screen state and the hide settings; its
// origin on the screen is kept for the labels and the gauge to place
// themselves by. Main thread only: the device's battery and low-power
// notifications, which may arrive on another thread, are moved to it.

#include "core/HookRow.h"
#include "objc/Message.h"
#include "quartz/CGGeometry.h"

class NSNotification;

namespace dateview {

namespace msg {
inline const objc::Message<void()> setupQVL{"setupQVL"};
inline const objc::Message<void()> teardown{"teardown"};
inline const objc::Message<int()> state{"state"};
inline const objc::Message<void(NSNotification*)> updateForStateChanged{"updateForStateChanged:"};
inline const objc::Message<void()> updateBatteryFrame{"updateBatteryFrame"};
inline const objc::Message<CGRect()> qvl_batteryIndicatorRect{"qvl_batteryIndicatorRect"};
inline const objc::Message<void()> updateAlpha{"updateAlpha"};
inline const objc::Message<void()> prefsDidChange{"prefsDidChange"};
inline const objc::Message<void()> updateOffsetForLabels{"updateOffsetForLabels"};
// batteryLevelDidChange, batteryStateDidChange and lpmDidChange are the
// gauge's selectors (battery/HVBatteryIndicator.h): the view forwards them.
} // namespace msg

// The five replacements and the added methods of the date view, in the
// table's order; its properties are DateViewProperties.h's.
core::HookRows takeoverRows();

} // namespace dateview
