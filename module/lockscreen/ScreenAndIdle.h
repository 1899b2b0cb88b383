#pragma once
// The display and the idle time: the runtime store learns when the display
// goes off and comes fully on, the lock screen's idle timers get the
// configured dim delay, an arriving notification can leave the display
// off, and the today page's weather pad stays hidden.

#include "core/HookRow.h"

namespace lockscreen {

core::HookRows backlightRows();
core::HookRows screenOffModeRows();
core::HookRows idleTimerRows();
core::HookRows notificationWakeRows();
core::HookRows todayPadRows();

} // namespace lockscreen
