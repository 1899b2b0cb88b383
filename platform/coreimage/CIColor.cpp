/*
 * Builds colour objects from four components or from a CGColor; both class methods end in make,
 * which fills the fields.
 */
#include "coreimage/CIColor.h"

#include "coreimage/CoreImageMessages.h"
#include "quartz/CGColor.h"

namespace {

objc::Ref<CIColor> colorWithRGBA(objc::id, objc::SEL, double r, double g, double b, double a) { return CIColor::make(r, g, b, a); }

objc::Ref<CIColor> colorWithCGColor(objc::id, objc::SEL, CGColor* color) {
    // A null colour gives a null result, not the default black.
    if (!color) return nullptr;
    const auto& c = color->rgba();
    return CIColor::make(c[0], c[1], c[2], c[3]);
}

} // namespace

objc::Class* CIColor::staticClass() {
    static objc::Class* cls = objc::defineClass<CIColor>("CIColor", objc::Object::staticClass(), [](objc::Class* c) {
        objc::addMethod(c->metaclass(), sdk::ciColorWithRedGreenBlueAlpha, &colorWithRGBA);
        objc::addMethod(c->metaclass(), sdk::ciColorWithCGColor, &colorWithCGColor);
    });
    return cls;
}

objc::Ref<CIColor> CIColor::make(double red, double green, double blue, double alpha) {
    // Components are stored without clamping, so values outside 0 to 1 are kept. With no setters
    // on the class, this is where a colour gets its values.
    auto color = objc::make<CIColor>();
    color->red_ = red;
    color->green_ = green;
    color->blue_ = blue;
    color->alpha_ = alpha;
    return color;
}
