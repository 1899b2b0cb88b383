#pragma once
// Shuffle and repeat buttons at the two ends of the lock screen's transport
// row, showing the now-playing item's modes with the Music application's
// images at full or half opacity.

#include "core/HookRow.h"
#include "foundation/NSDictionary.h"
#include "objc/Message.h"

namespace media {

namespace msg {
// Added to MPUTransportControlsView: the view's next responder is exactly
// the lock screen's media controls view.
inline const objc::Message<bool()> qvl_isLSStyle{"qvl_isLSStyle"};
// Added to MPUTransportControlsView: the now-playing information of the
// controls the row sits in, or nothing.
inline const objc::Message<objc::Ref<NSDictionary>()> nowPlayingInfo{"nowPlayingInfo"};
} // namespace msg

// The transport controls view's rows, in the table's order.
core::HookRows shuffleRepeatRows();

} // namespace media
