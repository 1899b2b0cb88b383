#pragma once
// The lock-screen media controls laid out by the module: the view always
// covers the screen at full opacity, its four pieces are scaled and placed
// from the settings (a second set while notifications are listed), the
// volume piece can be removed, and every change springs.

#include "core/HookRow.h"
#include "objc/Message.h"
#include "quartz/CGGeometry.h"

namespace media {

// Fixed piece heights, in points.
inline constexpr double kTimePieceHeight = 37.5;
inline constexpr double kTitlesPieceHeight = 65.75;
inline constexpr double kTransportPieceHeight = 47.5;
inline constexpr double kVolumePieceHeight = 38.75;

namespace msg {
// Added to MPULockScreenMediaControlsView.
inline const objc::Message<void(objc::id)> qvl_updateNotificationRecieved{"qvl_updateNotificationRecieved:"};
// A container's size to the media view's frame in it.
inline const objc::Message<CGRect(CGSize)> qvl_rectForMediaViewWithContainer{"qvl_rectForMediaViewWithContainer:"};
// (horizontal fraction, vertical fraction, width fraction, height in
// points) to a frame on the screen.
inline const objc::Message<CGRect(CGRect)> qvl_rectForItemInScreenBoundsWithBaseFrame{
    "qvl_rectForItemInScreenBoundsWithBaseFrame:"};
} // namespace msg

// The media controls view's rows, in the table's order.
core::HookRows mediaControlsLayoutRows();

} // namespace media
