#pragma once
// The media controls in the two configured colours: transport buttons,
// volume slider, title and detail texts, progress scrubber and its labels.
// All of it steps aside while ColorFlow 3 colours the lock screen.

#include "core/HookRow.h"

namespace media {

// The button, volume, titles and progress rows, in the table's order.
core::HookRows mediaColorRows();

} // namespace media
