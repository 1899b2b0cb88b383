#pragma once
// The now-playing artwork as the lock screen's background: an image view
// inside the dashboard view's content container, just above its
// background view, showing the artwork scaled to the screen height,
// blurred and tinted, slightly larger than the screen and panning back and
// forth. It follows what the artwork capture publishes, the screen going
// off and on, and the now-playing application going away.
//
// A dashboard view with fewer than three subviews has no content container
// to hold the background: it then gets none, with a log line.

#include "core/HookRow.h"
#include "objc/Message.h"

class UIImage;

namespace artwork {

namespace msg {
// Added to SBDashBoardView.
inline const objc::Message<void()> qvl_initArtworkView{"qvl_initArtworkView"};
inline const objc::Message<void()> qvl_setArtworkImageView{"qvl_setArtworkImageView"};
inline const objc::Message<void()> qvl_removeArtworkImageView{"qvl_removeArtworkImageView"};
inline const objc::Message<bool()> qvl_artworkAllowed{"qvl_artworkAllowed"};
inline const objc::Message<void(UIImage*)> qvl_artworkDidChange{"qvl_artworkDidChange:"};
inline const objc::Message<void()> qvl_setAnimations{"qvl_setAnimations"};
inline const objc::Message<void(objc::id)> qvl_didRecieveUpdateNotification{"qvl_didRecieveUpdateNotification:"};
inline const objc::Message<bool(UIImage*, UIImage*)> imageIsEqualTo{"image:isEqualTo:"};
} // namespace msg

// The image view reaches this far beyond the screen's left and top edges,
// and is twice that taller than the screen.
inline constexpr double kBackgroundOverhang = 20;

// The dashboard view's rows, in the table's order, its properties last.
core::HookRows dashboardViewRows();

} // namespace artwork
