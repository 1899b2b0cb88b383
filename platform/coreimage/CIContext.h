#pragma once
// CIContext: renders image recipes into bitmaps, on the calling thread. It
// keeps no state between renders, so one context may serve every thread.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"
#include "quartz/CGImage.h"

class CIImage;
class NSDictionary;

class CIContext final : public objc::Object {
public:
    static objc::Class* staticClass();
    // The options select renderers and colour management on the platform;
    // this renderer has one of each, so they are accepted and not read.
    static objc::Ref<CIContext> withOptions(NSDictionary* options);

    // The pixels of `rect` of the image, as a new bitmap whose top row is
    // the rectangle's top; null (with a log line) for a null image or an
    // empty or infinite rectangle.
    objc::Ref<CGImage> createCGImage(CIImage* image, CGRect rect) const;

    CIContext() = default;
};
