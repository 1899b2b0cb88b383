#pragma once
// The number-pad buttons and their rings, from the telephony interface
// framework the passcode keypad is built of.

#include "objc/Message.h"
#include "quartz/CGGeometry.h"

namespace host {

inline constexpr const char* kTPRevealingRingView = "TPRevealingRingView";
inline constexpr const char* kTPButton = "TPButton";
inline constexpr const char* kTPNumberPadButton = "TPNumberPadButton";

namespace msg {
inline const objc::Message<objc::Ref<objc::Object>(CGRect, UIEdgeInsets)> initWithFramePaddingOutsideRing{
    "initWithFrame:paddingOutsideRing:"};
inline const objc::Message<void(double)> setDefaultRingStrokeWidth{"setDefaultRingStrokeWidth:"};
inline const objc::Message<void(bool)> setBlursBackground{"setBlursBackground:"};
inline const objc::Message<void(bool)> setUsesOverlayBlendingForContents{"setUsesOverlayBlendingForContents:"};
} // namespace msg

} // namespace host
