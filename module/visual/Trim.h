#pragma once
// UIImage (Trim): measuring and removing fully transparent margins.

#include "quartz/CGGeometry.h"
#include "uikit/UIImage.h"

namespace visual {

// The empty rows and columns at each edge of the bitmap, in pixels. A pixel
// counts as content when its alpha is 255 (`requireFullOpacity`) or not 0.
// All four are 0 for an image without content.
UIEdgeInsets transparencyInsetsRequiringFullOpacity(UIImage* image, bool requireFullOpacity);

// The image cut to its content when it has an empty margin on all four
// sides; otherwise (and for images under 2 points either way) the image
// itself.
objc::Ref<UIImage> imageByTrimmingTransparentPixels(UIImage* image);
objc::Ref<UIImage> imageByTrimmingTransparentPixelsRequiringFullOpacity(UIImage* image, bool requireFullOpacity);

// Adds the functions above to UIImage as instance methods:
// transparencyInsetsRequiringFullOpacity:, imageByTrimmingTransparentPixels,
// imageByTrimmingTransparentPixelsRequiringFullOpacity:.
void addTrimCategory();

} // namespace visual
