#pragma once
// The lock screen's notification list: it occupies the band of the screen
// the settings give, shows itself only while it has content, and feeds the
// runtime store with whether notifications are listed. The hint text under
// notifications can be switched off.

#include "core/HookRow.h"

namespace lockscreen {

// The list's band of the screen for the current media visibility, in
// points: the settings give its top and height as fractions of the screen
// height. The calendar peer's views share it.
struct ScreenBand {
    double top = 0;
    double height = 0;
};
ScreenBand notificationBand();

// The priority list's hint-text question.
core::HookRows hintTextRows();
// The dashboard's list controller, in installation order.
core::HookRows notificationListRows();

} // namespace lockscreen
