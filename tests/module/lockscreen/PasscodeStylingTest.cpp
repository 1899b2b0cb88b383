#include "LockScreenFixture.h"

#include "uikit/UIColor.h"
#include "uikit/UIKitMessages.h"

namespace {

using namespace objc;

const Message<void(UIColor*)> setCustomBackgroundColor{"setCustomBackgroundColor:"};
const Message<void(bool)> setBlursBackground{"setBlursBackground:"};

class PasscodeStyling : public LockScreenTest {
protected:
    UIColor* customBackground(UIView* view) { return dynamic_cast<UIColor*>(object_getIvarObject(view, "_customBackgroundColor").get()); }
    bool blurs(UIView* button) { return object_getIvar<bool>(button, "_blursBackground").value_or(true); }
};

TEST_F(PasscodeStyling, StyledKeypadsGetClearBackgroundsAndNoBlurWhateverIsAsked) {
    loadEnabled({{"kQVLPasscodeEnabled", true}});
    host->showPasscode();
    Ref<UIView> keypad = viewOfClass("SBUIPasscodeLockViewSimpleFixedDigitKeypad");
    Ref<UIView> button = viewOfClass("TPNumberPadButton");
    for (UIColor* asked : {UIColor::rgb(1, 0, 0, 1).get(), static_cast<UIColor*>(nullptr)}) {
        send(keypad, setCustomBackgroundColor, asked);
        ASSERT_NE(customBackground(keypad.get()), nullptr);
        EXPECT_EQ(customBackground(keypad.get())->alpha(), 0);
    }
    for (bool asked : {true, false}) {
        send(button, setBlursBackground, asked);
        EXPECT_FALSE(blurs(button.get()));
    }
}

TEST_F(PasscodeStyling, SwitchedOffTheHostsValuesPassThrough) {
    loadEnabled({{"kQVLPasscodeEnabled", false}});
    host->showPasscode();
    Ref<UIView> keypad = viewOfClass("SBUIPasscodeLockViewSimpleFixedDigitKeypad");
    Ref<UIView> entryField = viewOfClass("SBUISimpleFixedDigitPasscodeEntryField");
    ASSERT_NE(keypad, nullptr);
    ASSERT_NE(entryField, nullptr);
    for (UIView* v : {keypad.get(), entryField.get(), viewOfClass("SBUIPasscodeLockNumberPad")}) {
        ASSERT_NE(customBackground(v), nullptr);
        EXPECT_EQ(customBackground(v)->alpha(), 0.25);  // the host's frost
    }
    EXPECT_EQ(object_getIvar<long>(entryField.get(), "_numberOfDigits"), 4L);
    Ref<UIView> button = viewOfClass("TPNumberPadButton");
    EXPECT_TRUE(blurs(button.get()));
    EXPECT_EQ(object_getIvar<bool>(button.get(), "_usesOverlayBlendingForContents"), true);
    EXPECT_EQ(object_getIvar<double>(viewOfClass("TPRevealingRingView"), "_defaultRingStrokeWidth"), 1.5);
    host->pressDigit(1);
    EXPECT_EQ(send(button, sdk::alpha), 1.0);
    EXPECT_EQ(object_getIvar<bool>(button.get(), "_highlighted"), true);
}

} // namespace
