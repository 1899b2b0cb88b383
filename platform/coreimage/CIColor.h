#pragma once
// CIColor: the colour a filter parameter carries, sRGB components as given
// (unpremultiplied).

#include "objc/Runtime.h"

class CIColor final : public objc::Object {
public:
    static objc::Class* staticClass();
    static objc::Ref<CIColor> make(double red, double green, double blue, double alpha);

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }

    CIColor() = default;

private:
    double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 1;
};
