#pragma once
// A colour value as the drawing layer and layers keep it (layer shadow and
// border colours are CGColors): device sRGB components, either two (white,
// alpha) or four (red, green, blue, alpha).

#include "objc/Runtime.h"

#include <array>

class CGColor final : public objc::Object {
public:
    static objc::Class* staticClass();

    static objc::Ref<CGColor> createRGB(double red, double green, double blue, double alpha);
    static objc::Ref<CGColor> createGrey(double white, double alpha);

    // 2 for grey colours, 4 for RGB ones.
    int numberOfComponents() const { return grey_ ? 2 : 4; }
    bool isGrey() const { return grey_; }
    // Always expanded to red, green, blue, alpha.
    const std::array<double, 4>& rgba() const { return rgba_; }
    double alpha() const { return rgba_[3]; }

    CGColor() = default;

private:
    std::array<double, 4> rgba_{0, 0, 0, 0};
    bool grey_ = true;
};

using CGColorRef = CGColor*;

inline double CGColorGetAlpha(const CGColor* color) { return color ? color->alpha() : 0; }
inline int CGColorGetNumberOfComponents(const CGColor* color) { return color ? color->numberOfComponents() : 0; }
