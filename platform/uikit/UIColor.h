#pragma once
// UIColor: an sRGB colour of four components, each clamped to 0...1 as
// apps linked before iOS 10 see them. A colour made from a white value is
// a grey colour with two components (white, alpha); the getters follow the
// platform's conversion rules between the two kinds.

#include "objc/Runtime.h"
#include "quartz/CGColor.h"

class UIColor : public objc::Object {
public:
    static objc::Class* staticClass();

    static objc::Ref<UIColor> rgb(double red, double green, double blue, double alpha);
    static objc::Ref<UIColor> white(double white, double alpha);
    static objc::Ref<UIColor> fromCGColor(const CGColor* color);

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }
    // A grey colour keeps red, green and blue equal to its white value.
    bool isGrey() const { return grey_; }

    // The same colour with the alpha replaced (not multiplied).
    objc::Ref<UIColor> withAlpha(double alpha) const;
    objc::Ref<CGColor> cgColor() const;
    // Same kind and the same four components.
    bool sameColor(const UIColor* other) const;

    // The platform getters; false (outputs untouched) when the colour
    // cannot be expressed that way.
    bool getRGBA(double& red, double& green, double& blue, double& alpha) const;
    bool getWhite(double& white, double& alpha) const;
    bool getHSBA(double& hue, double& saturation, double& brightness, double& alpha) const;

    UIColor() = default;

private:
    double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0;
    bool grey_ = true;
};

namespace uikit {
// Equal colours: both null, or both the same kind with equal components.
bool colorsEqual(const UIColor* a, const UIColor* b);
} // namespace uikit
