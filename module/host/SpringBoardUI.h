#pragma once
// The passcode views of the home-screen process's interface framework: the
// fixed-digit entry field, the keypad that holds it and the number pad.

#include "objc/Message.h"

class UIColor;

namespace host {

inline constexpr const char* kSBUISimpleFixedDigitPasscodeEntryField = "SBUISimpleFixedDigitPasscodeEntryField";
inline constexpr const char* kSBUIPasscodeLockViewSimpleFixedDigitKeypad = "SBUIPasscodeLockViewSimpleFixedDigitKeypad";
inline constexpr const char* kSBUIPasscodeLockNumberPad = "SBUIPasscodeLockNumberPad";

namespace msg {
inline const objc::Message<objc::Ref<objc::Object>(bool, long)> initWithDefaultSizeAndLightStyleNumberOfDigits{
    "initWithDefaultSizeAndLightStyle:numberOfDigits:"};
inline const objc::Message<objc::Ref<objc::Object>(bool, long)> initWithLightStyleNumberOfDigits{
    "initWithLightStyle:numberOfDigits:"};
inline const objc::Message<objc::Ref<objc::Object>(bool)> initWithDefaultSizeAndLightStyle{"initWithDefaultSizeAndLightStyle:"};
inline const objc::Message<void(UIColor*)> setCustomBackgroundColor{"setCustomBackgroundColor:"};
} // namespace msg

} // namespace host
