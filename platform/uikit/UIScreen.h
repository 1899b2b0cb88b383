#pragma once
// UIScreen: the main screen's bounds (in points) and scale, both set by the
// host before anything reads them. The scale also becomes the default of
// image contexts opened with scale 0.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"

class UIScreen : public objc::Object {
public:
    static objc::Class* staticClass();

    static UIScreen* mainScreen();

    CGRect bounds() const { return bounds_; }
    double scale() const { return scale_; }

    // The host's boot: the screen the device has.
    void configure(CGRect bounds, double scale);

    UIScreen() = default;

private:
    CGRect bounds_{{0, 0}, {375, 667}};
    double scale_ = 2;
};
