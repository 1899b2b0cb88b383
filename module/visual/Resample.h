#pragma once
// Resampling a bitmap to another size in two separable passes, with the
// filters the platform's drawing uses for a stretched image at its default
// quality: bilinear for enlarging and for shrinking to no less than 3/4 of
// the size, the average over each output pixel's footprint for shrinking
// further (with exact weights, where the drawing rounds them).

#include "quartz/CGGeometry.h"
#include "quartz/CGImage.h"

namespace visual {

// The bitmap stretched over `size` pixels, as drawing it into a clear
// bitmap context of that size would give: the context is the size rounded
// up, and a last column or row that the stretched picture covers in part
// keeps only that part of its pixel. A size equal to the bitmap's own gives
// the bitmap itself. Null for a null bitmap, and with a log line for a size
// that is not finite and positive or larger than a bitmap context may be.
objc::Ref<CGImage> resampled(CGImage* bitmap, CGSize size);

} // namespace visual
