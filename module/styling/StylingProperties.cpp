/*
 * Builds hook rows that attach extra object properties to four host view classes, named by string.
 * Each function covers one class, so its rows can be installed separately.
 */
#include "styling/StylingProperties.h"

namespace styling {

namespace {
// The addresses serve as storage keys, passed as template arguments; give a new property a key of
// its own so that it does not share another's stored object.
const char kIconAltKey = 0;
const char kContentPointerKey = 0;
const char kActiveTintKey = 0;
const char kBackgroundKey = 0;
const char kAltIconViewKey = 0;
} // namespace

core::HookRows shortLookViewPropertyRows() {
    core::HookRows rows;
    core::append(rows, core::objectProperty<&kIconAltKey>("NCShortLookView", msg::iconAlt, msg::setIconAlt));
    core::append(rows, core::objectProperty<&kContentPointerKey>("NCShortLookView", msg::contentPointer, msg::setContentPointer));
    return rows;
}

core::HookRows notificationShortLookViewPropertyRows() {
    return core::objectProperty<&kActiveTintKey>("NCNotificationShortLookView", msg::activeTint, msg::setActiveTint);
}

core::HookRows styleButtonPropertyRows() {
    return core::objectProperty<&kBackgroundKey>("WGShortLookStyleButton", msg::background, msg::setBackground);
}

core::HookRows contentViewPropertyRows() {
    return core::objectProperty<&kAltIconViewKey>("NCNotificationContentView", msg::altIconView, msg::setAltIconView);
}

} // namespace styling
