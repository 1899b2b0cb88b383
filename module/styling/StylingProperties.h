#pragma once
// What the module attaches to notification cells, widget buttons and
// notification content views.

#include "core/AddedProperty.h"

namespace styling {

namespace msg {
// NCShortLookView
inline const core::ObjectGetter iconAlt{"iconAlt"};
inline const core::ObjectSetter setIconAlt{"setIconAlt:"};
inline const core::ObjectGetter contentPointer{"contentPointer"};
inline const core::ObjectSetter setContentPointer{"setContentPointer:"};
// NCNotificationShortLookView
inline const core::ObjectGetter activeTint{"activeTint"};
inline const core::ObjectSetter setActiveTint{"setActiveTint:"};
// WGShortLookStyleButton
inline const core::ObjectGetter background{"background"};
inline const core::ObjectSetter setBackground{"setBackground:"};
// NCNotificationContentView
inline const core::ObjectGetter altIconView{"altIconView"};
inline const core::ObjectSetter setAltIconView{"setAltIconView:"};
} // namespace msg

// The property rows of each class, in the table's order of classes.
core::HookRows shortLookViewPropertyRows();
core::HookRows notificationShortLookViewPropertyRows();
core::HookRows styleButtonPropertyRows();
core::HookRows contentViewPropertyRows();

} // namespace styling
