#pragma once
// UILabel: text in one font and colour, or attributed text, measured and
// drawn by the text layer so its size fits its rendering. Defaults as on
// the platform: one line (0 means unlimited), tail truncation, no shadow
// colour, shadow offset (0, -1), natural alignment.

#include "foundation/NSString.h"
#include "uikit/NSAttributedString.h"
#include "uikit/UIFont.h"
#include "uikit/UIView.h"

enum NSTextAlignment : long {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentCenter = 1,
    NSTextAlignmentRight = 2,
    NSTextAlignmentJustified = 3,
    NSTextAlignmentNatural = 4,
};

enum NSLineBreakMode : long {
    NSLineBreakByWordWrapping = 0,
    NSLineBreakByCharWrapping = 1,
    NSLineBreakByClipping = 2,
    NSLineBreakByTruncatingHead = 3,
    NSLineBreakByTruncatingTail = 4,
    NSLineBreakByTruncatingMiddle = 5,
};

class UILabel : public UIView {
public:
    static objc::Class* staticClass();

    UILabel();

    objc::Ref<NSString> text() const { return text_; }
    void setText(NSString* text);
    // The text with the label's font, colour, alignment and line breaks when
    // it was set as plain text.
    objc::Ref<NSAttributedString> attributedText();
    void setAttributedText(NSAttributedString* text);
    objc::Ref<UIFont> font() const { return font_; }
    void setFont(UIFont* font);
    objc::Ref<UIColor> textColor() const { return textColor_; }
    void setTextColor(UIColor* color);
    long textAlignment() const { return textAlignment_; }
    void setTextAlignment(long alignment) { textAlignment_ = alignment; setNeedsDisplay(); }
    long numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(long lines) { numberOfLines_ = lines; setNeedsDisplay(); }
    long lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(long mode) { lineBreakMode_ = mode; setNeedsDisplay(); }
    objc::Ref<UIColor> shadowColor() const { return shadowColor_; }
    void setShadowColor(UIColor* color) { shadowColor_ = color; setNeedsDisplay(); }
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset) { shadowOffset_ = offset; setNeedsDisplay(); }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on) { adjustsFontSize_ = on; setNeedsDisplay(); }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor) { minimumScaleFactor_ = factor; }

    // UIView:
    CGSize sizeThatFits(CGSize size);
    CGSize intrinsicContentSize();
    void drawRect(CGRect rect);

    // UILabel: draws the text into the current image context.
    void drawTextInRect(CGRect rect);
    // The font size the label draws with in a width: its font's, or with
    // adjustsFontSizeToFitWidth the largest size down to
    // minimumScaleFactor x that whose single line fits.
    double fittingPointSize(double width);

private:
    objc::Ref<NSAttributedString> styledText(UIFont* font);
    void textChanged();

    objc::Ref<NSString> text_;
    objc::Ref<NSAttributedString> attributedText_;  // set as attributed text, else built on demand
    objc::Ref<UIFont> font_;
    objc::Ref<UIColor> textColor_;
    objc::Ref<UIColor> shadowColor_;
    CGSize shadowOffset_{0, -1};
    long textAlignment_ = NSTextAlignmentNatural;
    long numberOfLines_ = 1;
    long lineBreakMode_ = NSLineBreakByTruncatingTail;
    double minimumScaleFactor_ = 0;
    bool adjustsFontSize_ = false;
};
