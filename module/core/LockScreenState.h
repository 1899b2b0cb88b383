#pragma once
// The lock-screen state, derived from what the lock screen shows.

namespace core {

enum class LockScreenState : int {
    Nothing = 0,                // no notifications, no media controls
    Notifications = 1,          // notifications only
    Media = 2,                  // media controls only
    NotificationsAndMedia = 3,  // both
    Today = 4,                  // today view visible, whatever else is listed
};

constexpr LockScreenState deriveState(bool hasNotifications, bool showingMedia, bool todayVisible) {
    if (todayVisible) return LockScreenState::Today;
    if (hasNotifications && showingMedia) return LockScreenState::NotificationsAndMedia;
    if (hasNotifications) return LockScreenState::Notifications;
    if (showingMedia) return LockScreenState::Media;
    return LockScreenState::Nothing;
}

} // namespace core
