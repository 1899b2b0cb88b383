#pragma once
// UIImage (DominantColor): an image's mean colour, and single pixels
// sampled from it.

#include "foundation/NSString.h"
#include "quartz/CGGeometry.h"
#include "uikit/UIColor.h"
#include "uikit/UIImage.h"

namespace visual {

// The mean of red, green and blue over every pixel, transparent ones
// included (the stored, premultiplied values), opaque. Nil for an image
// without pixels.
objc::Ref<UIColor> dominantColor(UIImage* image);

// The one-point square of the image at `point` (in points), cached under
// `key`: a key already cached answers its colour whatever the image and
// point. Nil, and nothing cached, for a point outside the image. The
// square sampled has its left edge at x and its lower edge y points below
// the top, so a point with y below 1 samples above the image and gives a
// colour of four zeros. A nil key samples on every call and caches
// nothing. Components stay premultiplied by the alpha.
objc::Ref<UIColor> colorAtPixel(UIImage* image, CGPoint point, NSString* key);

// The colour colorAtPixel cached under `key`, or nil (also for a nil key).
objc::Ref<UIColor> cachedPixelColor(NSString* key);

// The stored colour of bitmap pixel (x, y), counted from the top left; nil
// outside the bitmap.
objc::Ref<UIColor> pixelColorAt(UIImage* image, int x, int y);

// Adds the functions above to UIImage as instance methods: dominantColor,
// colorAtPixel:withKey:, pixelColoratX:atY:.
void addDominantColorCategory();

} // namespace visual
