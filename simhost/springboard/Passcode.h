#pragma once
// The passcode keypad: the entry field of fixed digits, the number pad of
// ring buttons, and the keypad view that holds both.

#include "simhost/springboard/SpringboardMessages.h"
#include "uikit/UIView.h"

#include <vector>

class UILabel;

// The ring drawn around a number button.
class TPRevealingRingView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> initWithFramePaddingOutsideRing(CGRect frame, UIEdgeInsets padding);
    void setDefaultRingStrokeWidth(double width) { defaultRingStrokeWidth_ = width; }
    double defaultRingStrokeWidth() { return defaultRingStrokeWidth_; }
    // The ring inside the padding, in the default stroke width; the
    // highlight is the view's background.
    void drawRect(CGRect rect);

private:
    UIEdgeInsets paddingOutsideRing_;
    double defaultRingStrokeWidth_ = 1.5;
};

class TPButton : public UIView {
public:
    static objc::Class* staticClass();

    void setBlursBackground(bool blurs) { blursBackground_ = blurs; }
    void setUsesOverlayBlendingForContents(bool uses) { usesOverlayBlendingForContents_ = uses; }

private:
    bool blursBackground_ = false;
    bool usesOverlayBlendingForContents_ = false;
};

class TPNumberPadButton : public TPButton {
public:
    static objc::Class* staticClass();

    static objc::Ref<TPNumberPadButton> create(int digit);
    void setHighlighted(bool highlighted);
    bool isHighlighted() { return highlighted_; }
    int digit() const { return digit_; }
    void layoutSubviews();

private:
    objc::Ref<TPRevealingRingView> ringView_;
    objc::Ref<UILabel> digitLabel_;
    int digit_ = 0;
    bool highlighted_ = false;
};

// Shared by the three passcode views: a background colour the lock screen
// chooses for them.
class SBUIPasscodeBackgroundView : public UIView {
public:
    static objc::Class* staticClass();
    void setCustomBackgroundColor(UIColor* color);

private:
    objc::Ref<UIColor> customBackgroundColor_;
};

class SBUISimpleFixedDigitPasscodeEntryField : public SBUIPasscodeBackgroundView {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> initWithDefaultSizeAndLightStyle(bool lightStyle, long numberOfDigits);
    void appendDigit(int digit);
    // A dot per digit, filled for the digits entered.
    void drawRect(CGRect rect);

private:
    long numberOfDigits_ = 4;
    long enteredDigits_ = 0;
    bool lightStyle_ = false;
};

class SBUIPasscodeLockNumberPad : public SBUIPasscodeBackgroundView {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> initWithDefaultSizeAndLightStyle(bool lightStyle);
    TPNumberPadButton* buttonForDigit(int digit) const;
    void layoutSubviews();

private:
    std::vector<objc::Ref<TPNumberPadButton>> buttons_;  // digits 1...9, then 0
    bool lightStyle_ = false;
};

class SBUIPasscodeLockViewSimpleFixedDigitKeypad : public SBUIPasscodeBackgroundView {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> initWithLightStyle(bool lightStyle, long numberOfDigits);
    void layoutSubviews();

    // The host's touch handling: a finger goes down on a digit and lifts.
    void pressDigit(int digit);
    void releaseDigit(int digit);

private:
    objc::Ref<SBUISimpleFixedDigitPasscodeEntryField> entryField_;
    objc::Ref<SBUIPasscodeLockNumberPad> numberPad_;
    objc::Ref<UILabel> statusTitleView_;
};
