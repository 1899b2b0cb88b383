#include "simhost/springboard/Passcode.h"

#include "foundation/NSString.h"
#include "simhost/springboard/SpringboardSupport.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIGraphics.h"
#include "uikit/UILabel.h"

#include <algorithm>
#include <string>

using namespace objc;
namespace sb = springboard::msg;

namespace {
// The button size and spacing also fix the pad's own size and the grid step of 94 points, so a
// change here moves all of them together.
constexpr double kButtonSize = 78;
constexpr double kButtonSpacing = 16;
constexpr double kEntryFieldHeight = 30;
constexpr UIEdgeInsets kRingPadding{2, 2, 2, 2};

// Sends alloc to the class and then the given init message to the result. The argument types A
// come from the message and Args from the call, so the two packs are deduced separately. An init
// returns a plain object reference, hence the cast back to T.
template <class T, class... A, class... Args>
Ref<T> allocInitWith(const Message<Ref<Object>(A...)>& init, Args&&... args) {
    return dynamic_ref_cast<T>(send(send(T::staticClass(), objc::msg::alloc), init, std::forward<Args>(args)...));
}
} // namespace

// TPRevealingRingView

Class* TPRevealingRingView::staticClass() {
    static Class* cls = defineClass<TPRevealingRingView>("TPRevealingRingView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sb::initWithFramePaddingOutsideRing, implementation<&TPRevealingRingView::initWithFramePaddingOutsideRing>);
        addMethod(c, sb::setDefaultRingStrokeWidth, implementation<&TPRevealingRingView::setDefaultRingStrokeWidth>);
        addMethod(c, sb::defaultRingStrokeWidth, implementation<&TPRevealingRingView::defaultRingStrokeWidth>);
        addMethod(c, sdk::drawRect, implementation<&TPRevealingRingView::drawRect>);
        c->addIvar("_paddingOutsideRing", &TPRevealingRingView::paddingOutsideRing_);
        c->addIvar("_defaultRingStrokeWidth", &TPRevealingRingView::defaultRingStrokeWidth_);
    });
    return cls;
}

Ref<Object> TPRevealingRingView::initWithFramePaddingOutsideRing(CGRect frame, UIEdgeInsets padding) {
    Ref<Object> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    paddingOutsideRing_ = padding;
    send(this, sdk::setUserInteractionEnabled, false);
    return self;
}

void TPRevealingRingView::drawRect(CGRect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    double width = send(this, sb::defaultRingStrokeWidth);
    CGRect ring = UIEdgeInsetsInsetRect(send(this, sdk::bounds), paddingOutsideRing_);
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
    CGContextSetLineWidth(context, width);
    CGContextAddEllipseInRect(context, CGRectInset(ring, width / 2, width / 2));
    CGContextStrokePath(context);
}

// TPButton

Class* TPButton::staticClass() {
    // The two flags and their setters sit on this base class, so a number button answers the
    // messages that its create method sends.
    static Class* cls = defineClass<TPButton>("TPButton", UIView::staticClass(), [](Class* c) {
        addMethod(c, sb::setBlursBackground, implementation<&TPButton::setBlursBackground>);
        addMethod(c, sb::setUsesOverlayBlendingForContents, implementation<&TPButton::setUsesOverlayBlendingForContents>);
        c->addIvar("_blursBackground", &TPButton::blursBackground_);
        c->addIvar("_usesOverlayBlendingForContents", &TPButton::usesOverlayBlendingForContents_);
    });
    return cls;
}

// TPNumberPadButton

Class* TPNumberPadButton::staticClass() {
    static Class* cls = defineClass<TPNumberPadButton>("TPNumberPadButton", TPButton::staticClass(), [](Class* c) {
        addMethod(c, sdk::setHighlighted, implementation<&TPNumberPadButton::setHighlighted>);
        addMethod(c, sdk::isHighlighted, implementation<&TPNumberPadButton::isHighlighted>);
        addMethod(c, sdk::layoutSubviews, implementation<&TPNumberPadButton::layoutSubviews>);
        c->addIvar("_ringView", &TPNumberPadButton::ringView_);
        c->addIvar("_digitLabel", &TPNumberPadButton::digitLabel_);
        c->addIvar("_digit", &TPNumberPadButton::digit_);
        c->addIvar("_highlighted", &TPNumberPadButton::highlighted_);
    });
    return cls;
}

Ref<TPNumberPadButton> TPNumberPadButton::create(int digit) {
    Ref<TPNumberPadButton> button = UIView::create<TPNumberPadButton>(CGRectMake(0, 0, kButtonSize, kButtonSize));
    button->digit_ = digit;
    button->ringView_ = allocInitWith<TPRevealingRingView>(sb::initWithFramePaddingOutsideRing,
                                                           CGRectMake(0, 0, kButtonSize, kButtonSize), kRingPadding);
    button->digitLabel_ = springboard::makeLabel(std::to_string(digit), 36, UIColor::white(1, 1).get(), UIFontWeightLight);
    send(button->digitLabel_, sdk::setTextAlignment, 1L);
    send(button, sdk::addSubview, static_cast<UIView*>(button->ringView_.get()));
    send(button, sdk::addSubview, static_cast<UIView*>(button->digitLabel_.get()));
    // The lock screen's buttons frost what lies behind them and blend
    // their digits over it.
    send(button, sb::setBlursBackground, true);
    send(button, sb::setUsesOverlayBlendingForContents, true);
    return button;
}

void TPNumberPadButton::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    send(ringView_, sdk::setBackgroundColor, highlighted ? UIColor::white(1, 0.4).get() : nullptr);
}

void TPNumberPadButton::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    send(ringView_, sdk::setFrame, bounds);
    // The highlight fills the ring's circle.
    send(send(ringView_, sdk::layer), sdk::setCornerRadius, std::min(bounds.size.width, bounds.size.height) / 2);
    send(digitLabel_, sdk::setFrame, bounds);
}

// SBUIPasscodeBackgroundView

Class* SBUIPasscodeBackgroundView::staticClass() {
    static Class* cls = defineClass<SBUIPasscodeBackgroundView>("SBUIPasscodeBackgroundView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sb::setCustomBackgroundColor, implementation<&SBUIPasscodeBackgroundView::setCustomBackgroundColor>);
        c->addIvar("_customBackgroundColor", &SBUIPasscodeBackgroundView::customBackgroundColor_);
    });
    return cls;
}

void SBUIPasscodeBackgroundView::setCustomBackgroundColor(UIColor* color) {
    customBackgroundColor_ = color;
    send(this, sdk::setBackgroundColor, color);
}

// SBUISimpleFixedDigitPasscodeEntryField

Class* SBUISimpleFixedDigitPasscodeEntryField::staticClass() {
    static Class* cls = defineClass<SBUISimpleFixedDigitPasscodeEntryField>(
        "SBUISimpleFixedDigitPasscodeEntryField", SBUIPasscodeBackgroundView::staticClass(), [](Class* c) {
            using F = SBUISimpleFixedDigitPasscodeEntryField;
            addMethod(c, sb::initWithDefaultSizeAndLightStyleNumberOfDigits, implementation<&F::initWithDefaultSizeAndLightStyle>);
            addMethod(c, sdk::drawRect, implementation<&F::drawRect>);
            c->addIvar("_numberOfDigits", &F::numberOfDigits_);
            c->addIvar("_enteredDigits", &F::enteredDigits_);
            c->addIvar("_lightStyle", &F::lightStyle_);
        });
    return cls;
}

Ref<Object> SBUISimpleFixedDigitPasscodeEntryField::initWithDefaultSizeAndLightStyle(bool lightStyle, long numberOfDigits) {
    Ref<Object> self = sendSuper(this, staticClass(), sdk::initWithFrame, CGRectMake(0, 0, 120, kEntryFieldHeight));
    lightStyle_ = lightStyle;
    numberOfDigits_ = numberOfDigits;
    return self;
}

void SBUISimpleFixedDigitPasscodeEntryField::appendDigit(int) {
    enteredDigits_ = enteredDigits_ + 1 < numberOfDigits_ ? enteredDigits_ + 1 : 0;
    send(this, sdk::setNeedsDisplay);
}

void SBUISimpleFixedDigitPasscodeEntryField::drawRect(CGRect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context || numberOfDigits_ <= 0) return;
    constexpr double dot = 13, pitch = 26, line = 1;
    CGRect bounds = send(this, sdk::bounds);
    double left = bounds.origin.x + (bounds.size.width - (numberOfDigits_ - 1) * pitch - dot) / 2;
    double top = bounds.origin.y + (bounds.size.height - dot) / 2;
    CGContextSetGrayFillColor(context, 1, 1);
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
    CGContextSetLineWidth(context, line);
    for (long digit = 0; digit < numberOfDigits_; ++digit) {
        CGRect rect = CGRectMake(left + digit * pitch, top, dot, dot);
        if (digit < enteredDigits_) {
            CGContextFillEllipseInRect(context, rect);
        } else {
            CGContextAddEllipseInRect(context, CGRectInset(rect, line / 2, line / 2));
            CGContextStrokePath(context);
        }
    }
}

// SBUIPasscodeLockNumberPad

Class* SBUIPasscodeLockNumberPad::staticClass() {
    static Class* cls = defineClass<SBUIPasscodeLockNumberPad>(
        "SBUIPasscodeLockNumberPad", SBUIPasscodeBackgroundView::staticClass(), [](Class* c) {
            addMethod(c, sb::initWithDefaultSizeAndLightStyle, implementation<&SBUIPasscodeLockNumberPad::initWithDefaultSizeAndLightStyle>);
            addMethod(c, sdk::layoutSubviews, implementation<&SBUIPasscodeLockNumberPad::layoutSubviews>);
            c->addIvar("_lightStyle", &SBUIPasscodeLockNumberPad::lightStyle_);
        });
    return cls;
}

Ref<Object> SBUIPasscodeLockNumberPad::initWithDefaultSizeAndLightStyle(bool lightStyle) {
    double side = 3 * kButtonSize + 2 * kButtonSpacing, height = 4 * kButtonSize + 3 * kButtonSpacing;
    Ref<Object> self = sendSuper(this, staticClass(), sdk::initWithFrame, CGRectMake(0, 0, side, height));
    lightStyle_ = lightStyle;
    for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        Ref<TPNumberPadButton> button = TPNumberPadButton::create(digit);
        send(this, sdk::addSubview, static_cast<UIView*>(button.get()));
        buttons_.push_back(button);
    }
    return self;
}

// Searches by the digit and not by index, as the 0 is stored last. The result is null for a number
// outside 0 to 9, and the pad keeps ownership of the button.
TPNumberPadButton* SBUIPasscodeLockNumberPad::buttonForDigit(int digit) const {
    for (auto& button : buttons_)
        if (button->digit() == digit) return button.get();
    return nullptr;
}

void SBUIPasscodeLockNumberPad::layoutSubviews() {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // Three columns; the 0 sits alone in the middle of the last row.
        size_t row = i / 3, column = i == 9 ? 1 : i % 3;
        send(buttons_[i], sdk::setFrame,
             CGRectMake(column * (kButtonSize + kButtonSpacing), row * (kButtonSize + kButtonSpacing), kButtonSize,
                        kButtonSize));
    }
}

// SBUIPasscodeLockViewSimpleFixedDigitKeypad

Class* SBUIPasscodeLockViewSimpleFixedDigitKeypad::staticClass() {
    static Class* cls = defineClass<SBUIPasscodeLockViewSimpleFixedDigitKeypad>(
        "SBUIPasscodeLockViewSimpleFixedDigitKeypad", SBUIPasscodeBackgroundView::staticClass(), [](Class* c) {
            using K = SBUIPasscodeLockViewSimpleFixedDigitKeypad;
            addMethod(c, sb::initWithLightStyleNumberOfDigits, implementation<&K::initWithLightStyle>);
            addMethod(c, sdk::layoutSubviews, implementation<&K::layoutSubviews>);
            c->addIvar("_entryField", &K::entryField_);
            c->addIvar("_numberPad", &K::numberPad_);
            c->addIvar("_statusTitleView", &K::statusTitleView_);
        });
    return cls;
}

Ref<Object> SBUIPasscodeLockViewSimpleFixedDigitKeypad::initWithLightStyle(bool lightStyle, long numberOfDigits) {
    Ref<Object> self = sendSuper(this, staticClass(), sdk::initWithFrame, CGRectZero);
    statusTitleView_ = springboard::makeLabel("Enter Passcode", 18, UIColor::white(1, 1).get());
    send(statusTitleView_, sdk::setTextAlignment, 1L);
    entryField_ = allocInitWith<SBUISimpleFixedDigitPasscodeEntryField>(sb::initWithDefaultSizeAndLightStyleNumberOfDigits,
                                                                         lightStyle, numberOfDigits);
    numberPad_ = allocInitWith<SBUIPasscodeLockNumberPad>(sb::initWithDefaultSizeAndLightStyle, lightStyle);
    for (UIView* view : {static_cast<UIView*>(statusTitleView_.get()), static_cast<UIView*>(entryField_.get()),
                         static_cast<UIView*>(numberPad_.get())})
        send(this, sdk::addSubview, view);
    // Over the wallpaper the keypad's parts sit on a light frost.
    Ref<UIColor> frost = UIColor::white(0, 0.25);
    send(this, sb::setCustomBackgroundColor, frost.get());
    send(entryField_, sb::setCustomBackgroundColor, frost.get());
    send(numberPad_, sb::setCustomBackgroundColor, frost.get());
    return self;
}

void SBUIPasscodeLockViewSimpleFixedDigitKeypad::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    CGRect pad = send(numberPad_, sdk::frame), field = send(entryField_, sdk::frame);
    double top = 80;
    send(statusTitleView_, sdk::setFrame, CGRectMake(0, top, bounds.size.width, 24));
    send(entryField_, sdk::setFrame,
         CGRectMake((bounds.size.width - field.size.width) / 2, top + 36, field.size.width, field.size.height));
    send(numberPad_, sdk::setFrame,
         CGRectMake((bounds.size.width - pad.size.width) / 2, top + 100, pad.size.width, pad.size.height));
}

void SBUIPasscodeLockViewSimpleFixedDigitKeypad::pressDigit(int digit) {
    send(numberPad_->buttonForDigit(digit), sdk::setHighlighted, true);
}

void SBUIPasscodeLockViewSimpleFixedDigitKeypad::releaseDigit(int digit) {
    TPNumberPadButton* button = numberPad_->buttonForDigit(digit);
    if (!button || !send(button, sdk::isHighlighted)) return;
    send(button, sdk::setHighlighted, false);
    entryField_->appendDigit(digit);
}
