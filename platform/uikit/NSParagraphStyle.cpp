/*
 * Registers the immutable paragraph style and its mutable subclass with the runtime and copies
 * styles between the two. A style is three plain values: alignment, line-break mode and line
 * spacing. Setters exist only on the mutable class, so code that wants a variation takes a mutable
 * copy, changes it and may then take an immutable copy.
 */
#include "uikit/NSParagraphStyle.h"

#include "uikit/UIGraphicsMessages.h"

using objc::Ref;

namespace {
NSParagraphStyle* style(objc::id self) { return static_cast<NSParagraphStyle*>(self); }
} // namespace

objc::Class* NSParagraphStyle::staticClass() {
    static objc::Class* cls = objc::defineClass<NSParagraphStyle>("NSParagraphStyle", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::addMethod;
        using objc::id;
        using objc::SEL;
        addMethod(c->metaclass(), sdk::defaultParagraphStyle, +[](id, SEL) { return NSParagraphStyle::defaultStyle(); });
        addMethod(c, sdk::alignment, +[](id self, SEL) { return style(self)->alignment(); });
        addMethod(c, sdk::lineBreakMode, +[](id self, SEL) { return style(self)->lineBreakMode(); });
        addMethod(c, sdk::lineSpacing, +[](id self, SEL) { return style(self)->lineSpacing(); });
        addMethod(c, sdk::copy, +[](id self, SEL) { return Ref<objc::Object>(style(self)->immutableCopy()); });
        addMethod(c, sdk::mutableCopy, +[](id self, SEL) { return Ref<objc::Object>(style(self)->mutableStyleCopy()); });
        // Compares by value. The cast also accepts the mutable subclass, so a mutable style equals
        // an immutable one with the same three values; null or an object of another class gives
        // false. A new field has to be added here and in both copy methods.
        addMethod(c, sdk::isEqual, +[](id self, SEL, id other) {
            auto* that = dynamic_cast<NSParagraphStyle*>(other);
            return that && that->alignment() == style(self)->alignment() &&
                   that->lineBreakMode() == style(self)->lineBreakMode() && that->lineSpacing() == style(self)->lineSpacing();
        });
    });
    return cls;
}

objc::Class* NSMutableParagraphStyle::staticClass() {
    // Asking for the parent's class here registers the parent first; reading, copying and
    // comparing are left to its methods.
    static objc::Class* cls = objc::defineClass<NSMutableParagraphStyle>(
        "NSMutableParagraphStyle", NSParagraphStyle::staticClass(), [](objc::Class* c) {
            using objc::addMethod;
            using objc::id;
            using objc::SEL;
            addMethod(c, sdk::setAlignment, +[](id self, SEL, long value) {
                static_cast<NSMutableParagraphStyle*>(self)->setAlignment(value);
            });
            addMethod(c, sdk::setLineBreakMode, +[](id self, SEL, long value) {
                static_cast<NSMutableParagraphStyle*>(self)->setLineBreakMode(value);
            });
            addMethod(c, sdk::setLineSpacing, +[](id self, SEL, double value) {
                static_cast<NSMutableParagraphStyle*>(self)->setLineSpacing(value);
            });
        });
    return cls;
}

// Each call makes a new object from the field defaults, so default styles cannot be recognised by
// pointer.
Ref<NSParagraphStyle> NSParagraphStyle::defaultStyle() { return objc::make<NSParagraphStyle>(); }

Ref<NSParagraphStyle> NSParagraphStyle::immutableCopy() const {
    auto copy = objc::make<NSParagraphStyle>();
    copy->alignment_ = alignment_;
    copy->lineBreakMode_ = lineBreakMode_;
    copy->lineSpacing_ = lineSpacing_;
    return copy;
}

Ref<NSMutableParagraphStyle> NSParagraphStyle::mutableStyleCopy() const {
    auto copy = objc::make<NSMutableParagraphStyle>();
    copy->setAlignment(alignment_);
    copy->setLineBreakMode(lineBreakMode_);
    copy->setLineSpacing(lineSpacing_);
    return copy;
}
