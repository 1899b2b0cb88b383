#pragma once
// The passcode keypad, styled under its own switch: transparent
// backgrounds, no blur or overlay blending on the buttons, wide rings, and
// pressed digits dimmed.

#include "core/HookRow.h"

namespace lockscreen {

// Entry field, keypad, number pad, ring view and buttons, in installation
// order.
core::HookRows passcodeRows();

} // namespace lockscreen
