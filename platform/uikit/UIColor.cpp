/*
 * Builds colours through two factories, rgb and white, which clamp the components and fix the
 * kind, grey or RGB. HSB values, CGColors, alpha changes and the named colours all end in one of
 * these two, so the stored components stay within 0...1. The kind then decides which CGColor is
 * made, whether the white getter succeeds, how the colour is described and whether two colours are
 * equal. Fill and stroke messages convert to a CGColor and set it on the current context.
 */
#include "uikit/UIColor.h"

#include "foundation/NSString.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using objc::Ref;

namespace {

// NaN is tested first because every comparison with it is false, so std::clamp would hand it back
// unchanged.
double clampComponent(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

Ref<UIColor> fixedRGB(double r, double g, double b) { return UIColor::rgb(r, g, b, 1); }
Ref<UIColor> fixedWhite(double w, double a = 1) { return UIColor::white(w, a); }

// Standard HSV to RGB, hue in turns.
Ref<UIColor> fromHSBA(double hue, double saturation, double brightness, double alpha) {
    // Subtracting the floor wraps the hue into one turn: 1.25 and -0.75 both become 0.25.
    // Saturation and brightness are clamped here because p, q and t are computed from them before
    // rgb does its own clamping; alpha is left to rgb.
    double h = hue - std::floor(hue), s = clampComponent(saturation), v = clampComponent(brightness);
    double sector = h * 6;
    // The remainder matters for a tiny negative hue such as -1e-20, where h rounds to exactly 1
    // and sector to 6. It becomes sector 0 with f = 0, which is red, instead of falling into the
    // default case.
    int i = static_cast<int>(std::floor(sector)) % 6;
    double f = sector - std::floor(sector);
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // For hue 0.25 at full saturation and brightness, sector is 1.5, so i = 1 and f = 0.5; p is 0
    // and q is 0.5, and case 1 gives (0.5, 1, 0).
    switch (i) {
    case 0: return UIColor::rgb(v, t, p, alpha);
    case 1: return UIColor::rgb(q, v, p, alpha);
    case 2: return UIColor::rgb(p, v, t, alpha);
    case 3: return UIColor::rgb(p, q, v, alpha);
    case 4: return UIColor::rgb(t, p, v, alpha);
    default: return UIColor::rgb(v, p, q, alpha);
    }
}

void setAsFill(UIColor* color) { CGContextSetFillColorWithColor(UIGraphicsGetCurrentContext(), color->cgColor()); }
void setAsStroke(UIColor* color) { CGContextSetStrokeColorWithColor(UIGraphicsGetCurrentContext(), color->cgColor()); }

// The unary plus turns the lambda into the plain function pointer used as the method's
// implementation, so a lambda passed here must not capture anything.
template <class Make>
void addFixed(objc::Class* meta, const objc::Message<Ref<UIColor>()>& message, Make make) {
    // Each message answers a new object: the platform promises no identity
    // for them, and equality is by components.
    objc::addMethod(meta, message, +make);
}

} // namespace

objc::Class* UIColor::staticClass() {
    // The class is defined on the first call and kept in the static; later calls return the same
    // pointer without registering the methods again.
    static objc::Class* cls = objc::defineClass<UIColor>("UIColor", objc::Object::staticClass(), [](objc::Class* c) {
        objc::Class* meta = c->metaclass();
        using objc::addMethod;
        using objc::id;
        using objc::SEL;
        addMethod(meta, sdk::colorWithRedGreenBlueAlpha,
                  +[](id, SEL, double r, double g, double b, double a) { return UIColor::rgb(r, g, b, a); });
        addMethod(meta, sdk::colorWithWhiteAlpha, +[](id, SEL, double w, double a) { return UIColor::white(w, a); });
        addMethod(meta, sdk::colorWithHueSaturationBrightnessAlpha,
                  +[](id, SEL, double h, double s, double b, double a) { return fromHSBA(h, s, b, a); });
        addMethod(meta, sdk::colorWithCGColor, +[](id, SEL, CGColor* color) { return UIColor::fromCGColor(color); });
        addFixed(meta, sdk::clearColor, [](id, SEL) { return fixedWhite(0, 0); });
        addFixed(meta, sdk::blackColor, [](id, SEL) { return fixedWhite(0); });
        addFixed(meta, sdk::whiteColor, [](id, SEL) { return fixedWhite(1); });
        addFixed(meta, sdk::grayColor, [](id, SEL) { return fixedWhite(0.5); });
        addFixed(meta, sdk::lightGrayColor, [](id, SEL) { return fixedWhite(2.0 / 3); });
        addFixed(meta, sdk::darkGrayColor, [](id, SEL) { return fixedWhite(1.0 / 3); });
        addFixed(meta, sdk::darkTextColor, [](id, SEL) { return fixedWhite(0); });
        addFixed(meta, sdk::lightTextColor, [](id, SEL) { return fixedWhite(1, 0.6); });
        addFixed(meta, sdk::redColor, [](id, SEL) { return fixedRGB(1, 0, 0); });
        addFixed(meta, sdk::greenColor, [](id, SEL) { return fixedRGB(0, 1, 0); });
        addFixed(meta, sdk::blueColor, [](id, SEL) { return fixedRGB(0, 0, 1); });
        addFixed(meta, sdk::cyanColor, [](id, SEL) { return fixedRGB(0, 1, 1); });
        addFixed(meta, sdk::yellowColor, [](id, SEL) { return fixedRGB(1, 1, 0); });
        addFixed(meta, sdk::magentaColor, [](id, SEL) { return fixedRGB(1, 0, 1); });
        addFixed(meta, sdk::orangeColor, [](id, SEL) { return fixedRGB(1, 0.5, 0); });
        addFixed(meta, sdk::purpleColor, [](id, SEL) { return fixedRGB(0.5, 0, 0.5); });
        addFixed(meta, sdk::brownColor, [](id, SEL) { return fixedRGB(0.6, 0.4, 0.2); });

        addMethod(c, sdk::colorWithAlphaComponent,
                  +[](id self, SEL, double alpha) { return static_cast<UIColor*>(self)->withAlpha(alpha); });
        addMethod(c, sdk::getRedGreenBlueAlpha, +[](id self, SEL, double* r, double* g, double* b, double* a) {
            // The C++ getter takes references, while callers of the message may pass null for
            // components they don't want. The locals bridge the two, and on failure the method
            // returns before writing to the caller's variables.
            double red, green, blue, alpha;
            if (!static_cast<UIColor*>(self)->getRGBA(red, green, blue, alpha)) return false;
            if (r) *r = red;
            if (g) *g = green;
            if (b) *b = blue;
            if (a) *a = alpha;
            return true;
        });
        addMethod(c, sdk::getWhiteAlpha, +[](id self, SEL, double* w, double* a) {
            double white, alpha;
            if (!static_cast<UIColor*>(self)->getWhite(white, alpha)) return false;
            if (w) *w = white;
            if (a) *a = alpha;
            return true;
        });
        addMethod(c, sdk::getHueSaturationBrightnessAlpha, +[](id self, SEL, double* h, double* s, double* b, double* a) {
            double hue, saturation, brightness, alpha;
            if (!static_cast<UIColor*>(self)->getHSBA(hue, saturation, brightness, alpha)) return false;
            if (h) *h = hue;
            if (s) *s = saturation;
            if (b) *b = brightness;
            if (a) *a = alpha;
            return true;
        });
        addMethod(c, sdk::CGColor_, +[](id self, SEL) { return static_cast<UIColor*>(self)->cgColor(); });
        addMethod(c, sdk::setFill, +[](id self, SEL) { setAsFill(static_cast<UIColor*>(self)); });
        addMethod(c, sdk::setStroke, +[](id self, SEL) { setAsStroke(static_cast<UIColor*>(self)); });
        addMethod(c, sdk::set, +[](id self, SEL) {
            setAsFill(static_cast<UIColor*>(self));
            setAsStroke(static_cast<UIColor*>(self));
        });
        addMethod(c, sdk::isEqual, +[](id self, SEL, id other) {
            // An object of another class becomes null in the cast, and colorsEqual then answers
            // false because self is not null.
            return uikit::colorsEqual(static_cast<UIColor*>(self), dynamic_cast<UIColor*>(other)) &&
                   (other != nullptr);
        });
        addMethod(c, sdk::description, +[](id self, SEL) {
            auto* color = static_cast<UIColor*>(self);
            char text[96];
            // A grey colour prints two numbers and an RGB one four: the named orange gives
            // "UIDeviceRGBColorSpace 1 0.5 0 1". The size passed to snprintf bounds the write to
            // the buffer.
            if (color->isGrey())
                std::snprintf(text, sizeof text, "UIDeviceWhiteColorSpace %g %g", color->red(), color->alpha());
            else
                std::snprintf(text, sizeof text, "UIDeviceRGBColorSpace %g %g %g %g", color->red(), color->green(),
                              color->blue(), color->alpha());
            return NSString::from(text);
        });
    });
    return cls;
}

Ref<UIColor> UIColor::rgb(double red, double green, double blue, double alpha) {
    auto color = objc::make<UIColor>();
    color->red_ = clampComponent(red);
    color->green_ = clampComponent(green);
    color->blue_ = clampComponent(blue);
    color->alpha_ = clampComponent(alpha);
    color->grey_ = false;
    return color;
}

// All three channels get the white value, so code that reads red, green and blue needs no special
// case for grey. The flag is what keeps this colour distinct from an RGB colour with equal
// channels.
Ref<UIColor> UIColor::white(double white, double alpha) {
    auto color = objc::make<UIColor>();
    color->red_ = color->green_ = color->blue_ = clampComponent(white);
    color->alpha_ = clampComponent(alpha);
    color->grey_ = true;
    return color;
}

// Keeps the kind of the source. The alpha is at index 3 for a grey colour too, with the white
// value read from index 0. Null gives null.
Ref<UIColor> UIColor::fromCGColor(const CGColor* color) {
    if (!color) return nullptr;
    const auto& c = color->rgba();
    return color->isGrey() ? white(c[0], c[3]) : rgb(c[0], c[1], c[2], c[3]);
}

// Makes a new object and leaves this one unchanged. Going through the factory of the same kind
// clamps the new alpha and lets a grey colour still answer getWhite.
Ref<UIColor> UIColor::withAlpha(double alpha) const {
    return grey_ ? white(red_, alpha) : rgb(red_, green_, blue_, alpha);
}

Ref<CGColor> UIColor::cgColor() const {
    return grey_ ? CGColor::createGrey(red_, alpha_) : CGColor::createRGB(red_, green_, blue_, alpha_);
}

// Components are compared exactly, without a tolerance. The kind counts as well, so white(1, 1)
// differs from rgb(1, 1, 1, 1) although both hold the same four numbers.
bool UIColor::sameColor(const UIColor* other) const {
    return other && grey_ == other->grey_ && red_ == other->red_ && green_ == other->green_ && blue_ == other->blue_ &&
           alpha_ == other->alpha_;
}

bool UIColor::getRGBA(double& red, double& green, double& blue, double& alpha) const {
    // Grey converts to RGB (red = green = blue = white); every colour here
    // is one of the two kinds, so this always succeeds.
    red = red_;
    green = green_;
    blue = blue_;
    alpha = alpha_;
    return true;
}

bool UIColor::getWhite(double& white, double& alpha) const {
    // An RGB colour is not converted to grey (docs/graphics.md).
    if (!grey_) return false;
    white = red_;
    alpha = alpha_;
    return true;
}

// The inverse of fromHSBA, for both kinds. A grey has zero chroma, so its hue and saturation come
// out as 0 and its brightness as the white value.
bool UIColor::getHSBA(double& hue, double& saturation, double& brightness, double& alpha) const {
    double maxC = std::max({red_, green_, blue_}), minC = std::min({red_, green_, blue_});
    double chroma = maxC - minC;
    double h = 0;
    if (chroma > 0) {
        // The largest channel picks the base of the hue, counted in sixths of a turn: 0 for red, 2
        // for green, 4 for blue. Only the red branch can go negative: (1, 0, 0.5) gives -0.5,
        // which is raised to 5.5 and reported as 5.5 / 6, about 0.917.
        if (maxC == red_) h = std::fmod((green_ - blue_) / chroma, 6.0);
        else if (maxC == green_) h = (blue_ - red_) / chroma + 2;
        else h = (red_ - green_) / chroma + 4;
        if (h < 0) h += 6;
    }
    hue = h / 6;
    // Black has maxC = 0, so the test avoids dividing zero by zero. For (0.5, 0.25, 0.25) the
    // chroma is 0.25 and the saturation 0.25 / 0.5 = 0.5.
    saturation = maxC == 0 ? 0 : chroma / maxC;
    brightness = maxC;
    alpha = alpha_;
    return true;
}

bool uikit::colorsEqual(const UIColor* a, const UIColor* b) {
    // With at least one side null, the pointers are equal only when both are, so the dereference
    // below is reached with two real colours.
    if (!a || !b) return a == b;
    return a->sameColor(b);
}
