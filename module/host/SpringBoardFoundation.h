#pragma once
// The lock screen's clock view of the home-screen process's foundation
// framework, and the legibility settings it is given: the colours its text
// uses to stay legible over the wallpaper.

#include "objc/Message.h"

class UIColor;

namespace host {

inline constexpr const char* kSBFLockScreenDateView = "SBFLockScreenDateView";

namespace msg {
// SBFLockScreenDateView
inline const objc::Message<void(double, bool)> setContentAlphaWithSubtitleVisible{"setContentAlpha:withSubtitleVisible:"};
inline const objc::Message<double()> contentAlpha{"contentAlpha"};
inline const objc::Message<bool()> isSubtitleHidden{"isSubtitleHidden"};
inline const objc::Message<objc::Ref<objc::Object>()> legibilitySettings{"legibilitySettings"};
inline const objc::Message<void(objc::id)> setLegibilitySettings{"setLegibilitySettings:"};
// _UILegibilitySettings
inline const objc::Message<void(UIColor*)> setPrimaryColor{"setPrimaryColor:"};
inline const objc::Message<void(UIColor*)> setSecondaryColor{"setSecondaryColor:"};
} // namespace msg

} // namespace host
