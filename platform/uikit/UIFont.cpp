/*
 * Exposes text::Font to the runtime as UIFont objects. Each factory first obtains a text::Font,
 * from the system by size and weight or by name, and wraps it with withFont; the metric and name
 * messages then read straight from the wrapped font. Equality and the description rest on that
 * font too, not on the identity of the wrapper.
 */
#include "uikit/UIFont.h"

#include "foundation/NSString.h"
#include "uikit/UIGraphicsMessages.h"

#include <cstdio>

using objc::Ref;

namespace {
// Method implementations receive a plain id; the cast is unchecked and relies on these methods
// being registered on UIFont alone.
UIFont* self_(objc::id self) { return static_cast<UIFont*>(self); }
} // namespace

objc::Class* UIFont::staticClass() {
    // The size-only system font message leaves out the weight and so gets the default argument of
    // systemFont.
    static objc::Class* cls = objc::defineClass<UIFont>("UIFont", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::addMethod;
        using objc::id;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        addMethod(meta, sdk::systemFontOfSize, +[](id, SEL, double size) { return UIFont::systemFont(size); });
        addMethod(meta, sdk::boldSystemFontOfSize, +[](id, SEL, double size) { return UIFont::systemFont(size, UIFontWeightBold); });
        addMethod(meta, sdk::systemFontOfSizeWeight, +[](id, SEL, double size, double weight) { return UIFont::systemFont(size, weight); });
        addMethod(meta, sdk::fontWithNameSize, +[](id, SEL, NSString* name, double size) {
            return UIFont::named(stringText(name), size);
        });

        addMethod(c, sdk::fontName, +[](id self, SEL) { return NSString::from(self_(self)->font().postScriptName()); });
        addMethod(c, sdk::familyName, +[](id self, SEL) { return NSString::from(self_(self)->font().familyName()); });
        addMethod(c, sdk::pointSize, +[](id self, SEL) { return self_(self)->pointSize(); });
        addMethod(c, sdk::ascender, +[](id self, SEL) { return self_(self)->font().ascender(); });
        addMethod(c, sdk::descender, +[](id self, SEL) { return self_(self)->font().descender(); });
        addMethod(c, sdk::capHeight, +[](id self, SEL) { return self_(self)->font().capHeight(); });
        addMethod(c, sdk::lineHeight, +[](id self, SEL) { return self_(self)->font().lineHeight(); });
        addMethod(c, sdk::leading, +[](id self, SEL) { return self_(self)->font().leading(); });
        addMethod(c, sdk::fontWithSize, +[](id self, SEL, double size) { return self_(self)->withSize(size); });
        addMethod(c, sdk::isEqual, +[](id self, SEL, id other) {
            // Null or an object of another class gives null here, and the comparison answers false
            // without touching the other font.
            auto* font = dynamic_cast<UIFont*>(other);
            return font && font->font() == self_(self)->font();
        });
        addMethod(c, sdk::description, +[](id self, SEL) {
            const text::Font& font = self_(self)->font();
            char text[200];
            // The family name has no fixed length, so a long one is cut at the end of the buffer
            // instead of overrunning it.
            std::snprintf(text, sizeof text, "<UIFont: %p> font-family: \"%s\"; font-style: %s; font-size: %gpt",
                          static_cast<void*>(self), font.familyName().c_str(), font.face().style.c_str(), font.pointSize());
            return NSString::from(text);
        });
    });
    return cls;
}

// Takes the font by value and moves it into the new object, so a caller handing over a temporary
// avoids a copy.
Ref<UIFont> UIFont::withFont(text::Font font) {
    auto result = objc::make<UIFont>();
    result->font_ = std::move(font);
    return result;
}

Ref<UIFont> UIFont::systemFont(double pointSize, double weight) { return withFont(text::Font::system(pointSize, weight)); }

// Returns null when no font is found for the name, with no fallback to the system font, so callers
// must check the result.
Ref<UIFont> UIFont::named(std::string_view name, double pointSize) {
    auto font = text::Font::named(name, pointSize);
    return font ? withFont(std::move(*font)) : nullptr;
}
