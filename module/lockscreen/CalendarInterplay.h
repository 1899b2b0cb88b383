#pragma once
// The calendar peer module's views share the notification list's band of
// the screen, and its dashboard page controller gets priority 0.

#include "core/HookRow.h"

namespace lockscreen {

// The peer's three replacements, in installation order.
core::HookRows calendarRows();

} // namespace lockscreen
