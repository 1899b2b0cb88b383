#pragma once
// NSParagraphStyle and NSMutableParagraphStyle: alignment (0 left,
// 1 centre, 2 right, 3 justified, 4 natural), line-break mode (0 word
// wrapping, 1 character wrapping, 2 clipping, 3 truncating head, 4 tail,
// 5 middle) and line spacing, applied to a whole attributed string.

#include "objc/Runtime.h"

class NSParagraphStyle : public objc::Object {
public:
    static objc::Class* staticClass();

    // The platform default: natural alignment, word wrapping, no spacing.
    static objc::Ref<NSParagraphStyle> defaultStyle();

    long alignment() const { return alignment_; }
    long lineBreakMode() const { return lineBreakMode_; }
    double lineSpacing() const { return lineSpacing_; }

    objc::Ref<NSParagraphStyle> immutableCopy() const;
    objc::Ref<class NSMutableParagraphStyle> mutableStyleCopy() const;

    NSParagraphStyle() = default;

protected:
    long alignment_ = 4;
    long lineBreakMode_ = 0;
    double lineSpacing_ = 0;
};

class NSMutableParagraphStyle : public NSParagraphStyle {
public:
    static objc::Class* staticClass();

    void setAlignment(long alignment) { alignment_ = alignment; }
    void setLineBreakMode(long mode) { lineBreakMode_ = mode; }
    void setLineSpacing(double spacing) { lineSpacing_ = spacing; }
};
