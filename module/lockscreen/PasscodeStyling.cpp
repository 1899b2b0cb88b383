#include "lockscreen/PasscodeStyling.h"

#include "core/Settings.h"
#include "host/SpringBoardUI.h"
#include "host/TelephonyUI.h"
#include "uikit/UIColor.h"
#include "uikit/UIKitMessages.h"

namespace lockscreen {

using objc::id;
using objc::SEL;

namespace {

constexpr double kRingStrokeWidth = 150.0;
constexpr double kPressedAlpha = 0.25;

// The keypad follows its own switch, not the module's master switch.
bool styled() { return core::setting(core::keys::kQVLPasscodeEnabled); }

// One slot per class: each class's setter may be its own or inherited.
substrate::Slot<objc::Ref<objc::Object>(bool, long)> originalEntryFieldInit;
substrate::Slot<void(UIColor*)> originalEntryFieldSetBackground;
substrate::Slot<void(UIColor*)> originalKeypadSetBackground;
substrate::Slot<objc::Ref<objc::Object>(bool, long)> originalKeypadInit;
substrate::Slot<objc::Ref<objc::Object>(bool)> originalNumberPadInit;
substrate::Slot<void(UIColor*)> originalNumberPadSetBackground;
substrate::Slot<objc::Ref<objc::Object>(CGRect, UIEdgeInsets)> originalRingViewInit;
substrate::Slot<void(bool)> originalSetBlursBackground;
substrate::Slot<void(bool)> originalSetUsesOverlayBlending;
substrate::Slot<void(bool)> originalSetHighlighted;

// The initialisers pass through unchanged.
objc::Ref<objc::Object> entryFieldInit(id self, SEL cmd, bool lightStyle, long digits) {
    return originalEntryFieldInit(self, cmd, lightStyle, digits);
}
objc::Ref<objc::Object> keypadInit(id self, SEL cmd, bool lightStyle, long digits) {
    return originalKeypadInit(self, cmd, lightStyle, digits);
}
objc::Ref<objc::Object> numberPadInit(id self, SEL cmd, bool lightStyle) { return originalNumberPadInit(self, cmd, lightStyle); }

// A styled keypad lets the lock screen show through, whatever colour (or
// none) the host chose.
template <const substrate::Slot<void(UIColor*)>& original>
void setCustomBackgroundColor(id self, SEL cmd, UIColor* color) {
    if (!styled()) return original(self, cmd, color);
    original(self, cmd, UIColor::white(0, 0).get());
}

objc::Ref<objc::Object> ringViewInit(id self, SEL cmd, CGRect frame, UIEdgeInsets padding) {
    objc::Ref<objc::Object> view = originalRingViewInit(self, cmd, frame, padding);
    if (view && styled()) objc::send(view, host::msg::setDefaultRingStrokeWidth, kRingStrokeWidth);
    return view;
}

void setBlursBackground(id self, SEL cmd, bool blurs) { originalSetBlursBackground(self, cmd, blurs && !styled()); }

void setUsesOverlayBlending(id self, SEL cmd, bool uses) { originalSetUsesOverlayBlending(self, cmd, uses && !styled()); }

void setHighlighted(id self, SEL cmd, bool highlighted) {
    originalSetHighlighted(self, cmd, highlighted);
    if (styled()) objc::send(self, sdk::setAlpha, highlighted ? kPressedAlpha : 1.0);
}

} // namespace

core::HookRows passcodeRows() {
    using core::HookRow;
    return {
        HookRow::replace(host::kSBUISimpleFixedDigitPasscodeEntryField, host::msg::initWithDefaultSizeAndLightStyleNumberOfDigits,
                         &entryFieldInit, &originalEntryFieldInit),
        HookRow::replace(host::kSBUISimpleFixedDigitPasscodeEntryField, host::msg::setCustomBackgroundColor,
                         &setCustomBackgroundColor<originalEntryFieldSetBackground>, &originalEntryFieldSetBackground),
        HookRow::replace(host::kSBUIPasscodeLockViewSimpleFixedDigitKeypad, host::msg::setCustomBackgroundColor,
                         &setCustomBackgroundColor<originalKeypadSetBackground>, &originalKeypadSetBackground),
        HookRow::replace(host::kSBUIPasscodeLockViewSimpleFixedDigitKeypad, host::msg::initWithLightStyleNumberOfDigits,
                         &keypadInit, &originalKeypadInit),
        HookRow::replace(host::kSBUIPasscodeLockNumberPad, host::msg::initWithDefaultSizeAndLightStyle, &numberPadInit,
                         &originalNumberPadInit),
        HookRow::replace(host::kSBUIPasscodeLockNumberPad, host::msg::setCustomBackgroundColor,
                         &setCustomBackgroundColor<originalNumberPadSetBackground>, &originalNumberPadSetBackground),
        HookRow::replace(host::kTPRevealingRingView, host::msg::initWithFramePaddingOutsideRing, &ringViewInit,
                         &originalRingViewInit),
        HookRow::replace(host::kTPButton, host::msg::setBlursBackground, &setBlursBackground, &originalSetBlursBackground),
        HookRow::replace(host::kTPButton, host::msg::setUsesOverlayBlendingForContents, &setUsesOverlayBlending,
                         &originalSetUsesOverlayBlending),
        HookRow::replace(host::kTPNumberPadButton, sdk::setHighlighted, &setHighlighted, &originalSetHighlighted),
    };
}

} // namespace lockscreen
