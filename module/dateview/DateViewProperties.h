#pragma once
// What the module attaches to the host's date view: its labels, its battery
// gauge and the view's origin on the screen.

#include "core/AddedProperty.h"
#include "host/SpringBoardFoundation.h"

namespace dateview {

namespace msg {
inline const core::ObjectGetter qvl_batteryView{"qvl_batteryView"};
inline const core::ObjectSetter setQvl_batteryView{"setQvl_batteryView:"};
inline const core::ObjectGetter qvl_timeLabel{"qvl_timeLabel"};
inline const core::ObjectSetter setQvl_timeLabel{"setQvl_timeLabel:"};
inline const core::ObjectGetter qvl_dateLabel{"qvl_dateLabel"};
inline const core::ObjectSetter setQvl_dateLabel{"setQvl_dateLabel:"};
inline const core::ObjectGetter qvl_weatherLabel{"qvl_weatherLabel"};
inline const core::ObjectSetter setQvl_weatherLabel{"setQvl_weatherLabel:"};
// The view's origin in screen coordinates; the zero point while unset.
inline const core::PointGetter offset{"offset"};
inline const core::PointSetter setOffset{"setOffset:"};
} // namespace msg

// The property rows of the date view, in the table's order.
core::HookRows propertyRows();

} // namespace dateview
