#pragma once
// The calendar peer module's views share the notification list's band of
// the screen, and its dashboard page controller gets priority 0.

#include "core/HookRow.h"
#include "quartz/CGGeometry.h"

namespace lockscreen {

// The notification band for the current media visibility: top and height
// as fractions of the screen height, in points.
struct ScreenBand {
    double top = 0;
    double height = 0;
};
ScreenBand notificationBand();

// The peer's three replacements, in installation order.
core::HookRows calendarRows();

} // namespace lockscreen
