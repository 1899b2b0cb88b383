#pragma once
// The messages Core Image's classes answer. Selectors that other
// frameworks' classes answer too (UIImage and UIColor have their own
// `imageWithCGImage:` and `colorWithCGColor:`) carry a `ci` prefix on the
// constant's C++ name, so that every framework's message header can be
// included together.

#include "coreimage/CIColor.h"
#include "coreimage/CIImage.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "objc/Message.h"
#include "quartz/CGColor.h"
#include "quartz/CGGeometry.h"
#include "quartz/CGImage.h"

class CIContext;
class CIFilter;

namespace sdk {

// CIColor class messages.
inline const objc::Message<objc::Ref<CIColor>(double, double, double, double)> ciColorWithRedGreenBlueAlpha{
    "colorWithRed:green:blue:alpha:"};
inline const objc::Message<objc::Ref<CIColor>(CGColor*)> ciColorWithCGColor{"colorWithCGColor:"};

// CIImage.
inline const objc::Message<objc::Ref<CIImage>(CGImage*)> ciImageWithCGImage{"imageWithCGImage:"};
inline const objc::Message<objc::Ref<CIImage>(CIColor*)> ciImageWithColor{"imageWithColor:"};
inline const objc::Message<CGRect()> extent{"extent"};
inline const objc::Message<objc::Ref<CIImage>(CGRect)> imageByCroppingToRect{"imageByCroppingToRect:"};

// CIFilter (parameters go through setValue:forKey: and valueForKey:).
inline const objc::Message<objc::Ref<CIFilter>(NSString*)> filterWithName{"filterWithName:"};
inline const objc::Message<void()> setDefaults{"setDefaults"};
inline const objc::Message<objc::Ref<CIImage>()> outputImage{"outputImage"};

// CIContext.
inline const objc::Message<objc::Ref<CIContext>(NSDictionary*)> contextWithOptions{"contextWithOptions:"};
inline const objc::Message<objc::Ref<CGImage>(CIImage*, CGRect)> createCGImageFromRect{"createCGImage:fromRect:"};

} // namespace sdk
