#pragma once
// The home-screen process's own classes the module asks, by name.

#include "objc/Message.h"

namespace host {

inline constexpr const char* kSBLockScreenManager = "SBLockScreenManager";

namespace msg {
inline const objc::Message<objc::Ref<objc::Object>()> sharedInstance{"sharedInstance"};  // class side
inline const objc::Message<bool()> isLockScreenVisible{"isLockScreenVisible"};
} // namespace msg

} // namespace host
