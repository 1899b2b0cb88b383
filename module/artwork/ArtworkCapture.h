#pragma once
// The now-playing artwork view on the lock screen: a new artwork replaces
// the old one through the configured transition (the host's placeholder
// stands in when there is none), the view sits in its configured square
// and hides while notifications are listed, and every artwork change,
// resumed playback, activation and screen wake with media shown publishes
// the artwork as JPEG data in kQVLMediaArtworkChanged for the background.

#include "core/HookRow.h"
#include "objc/Message.h"
#include "quartz/CGGeometry.h"

namespace artwork {

// The quality the artwork is published at.
inline constexpr double kPublishedJpegQuality = 0.5;

namespace msg {
// Added to MPUNowPlayingArtworkView.
inline const objc::Message<void()> delayedSetup{"delayedSetup"};
inline const objc::Message<void(bool)> postArtworkChangedNotification{"postArtworkChangedNotification:"};
inline const objc::Message<bool()> qvl_isLSStyle{"qvl_isLSStyle"};
inline const objc::Message<CGRect(CGSize)> qvl_rectForArtworkViewWithContainer{"qvl_rectForArtworkViewWithContainer:"};
inline const objc::Message<void(objc::id)> qvl_receiveNotificationListChanged{"qvl_receiveNotificationListChanged:"};
inline const objc::Message<void(objc::id)> qvl_prefsDidChanged{"qvl_prefsDidChanged:"};
inline const objc::Message<void()> qvl_receiveScreenStateChanged{"qvl_receiveScreenStateChanged"};
inline const objc::Message<void()> qvl_playbackDidResume{"qvl_playbackDidResume"};
} // namespace msg

// The artwork view's rows, in the table's order.
core::HookRows artworkViewRows();

} // namespace artwork
