#pragma once
// The notification interface framework's classes the module's lock-screen
// behaviour replaces.

#include "objc/Message.h"

namespace host {

inline constexpr const char* kNCNotificationPriorityListViewController = "NCNotificationPriorityListViewController";

namespace msg {
inline const objc::Message<bool(objc::id)> shouldAddHintTextForNotificationViewController{
    "shouldAddHintTextForNotificationViewController:"};
} // namespace msg

} // namespace host
