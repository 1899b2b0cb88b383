/*
 * Builds colour values for both component models: a grey is stored already expanded to equal red,
 * green and blue, so readers of rgba_ treat both alike and the flag alone tells them apart.
 */
#include "quartz/CGColor.h"

objc::Class* CGColor::staticClass() {
    static objc::Class* cls = objc::defineClass<CGColor>("CGColor", objc::Object::staticClass(), [](objc::Class*) {});
    return cls;
}

objc::Ref<CGColor> CGColor::createRGB(double red, double green, double blue, double alpha) {
    auto color = objc::make<CGColor>();
    color->rgba_ = {red, green, blue, alpha};
    color->grey_ = false;
    return color;
}

objc::Ref<CGColor> CGColor::createGrey(double white, double alpha) {
    auto color = objc::make<CGColor>();
    color->rgba_ = {white, white, white, alpha};
    color->grey_ = true;
    return color;
}
