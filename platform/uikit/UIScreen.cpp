/*
 * Publishes one shared screen object to the runtime and passes its scale on as the image contexts'
 * default, at creation and at each configure().
 */
#include "uikit/UIScreen.h"

#include "uikit/UIGraphics.h"
#include "uikit/UIKitMessages.h"

namespace {
objc::Ref<UIScreen> mainScreenImp(objc::id, objc::SEL) { return objc::Ref<UIScreen>(UIScreen::mainScreen()); }
} // namespace

objc::Class* UIScreen::staticClass() {
    static objc::Class* cls = objc::defineClass<UIScreen>("UIScreen", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c->metaclass(), sdk::mainScreen, &mainScreenImp);
        addMethod(c, sdk::bounds, implementation<&UIScreen::bounds>);
        addMethod(c, sdk::screenScale, implementation<&UIScreen::scale>);
        addMethod(c, sdk::nativeScale, implementation<&UIScreen::scale>);
    });
    return cls;
}

UIScreen* UIScreen::mainScreen() {
    // Made on the first call, with the default scale of 2 passed on even if configure() has not
    // run.
    static UIScreen* screen = [] {
        UIScreen* made = objc::makeForProcessLifetime<UIScreen>();
        uikit::setDefaultImageScale(made->scale_);
        return made;
    }();
    return screen;
}

void UIScreen::configure(CGRect bounds, double scale) {
    bounds_ = bounds;
    // A scale of zero, below zero or NaN leaves the previous one in force, while the bounds are
    // taken either way.
    if (scale > 0) scale_ = scale;
    else objc::platformLog("UIScreen: ignoring a screen scale that is not positive");
    uikit::setDefaultImageScale(scale_);
}
