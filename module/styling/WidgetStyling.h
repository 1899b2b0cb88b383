#pragma once
// The today page's widgets and the buttons around notifications: widget
// cards coloured like banners over a tinted backdrop and expanded by a long
// press; widget list buttons of one size, rounded, over a backdrop; action
// buttons over a tinted backdrop always; the widget list's footer laid out
// anew; the attribution line under a card left empty.

#include "core/HookRow.h"

namespace styling {

namespace msg {
// Added to WGWidgetShortLookView: the action of its long press.
inline const objc::Message<void(objc::id)> handleLongPress{"handleLongPress:"};
} // namespace msg

// The rows of each class, in installation order: widget card, style
// button, action button, footer, attribution.
core::HookRows widgetRows();

} // namespace styling
