#pragma once
// Whether two images would give the same PNG encoding, answered from their
// pixels: the background compares each published artwork with the one it
// already shows, and encoding both would cost more than the rest of the
// path to a new background (departs: see docs/DEPARTURES.md).

class UIImage;

namespace artwork {

// True when both images have upright bitmaps of the same pixel size whose
// pixels encode alike (same alpha, same colour once divided by the alpha);
// the platform has one pixel format, so formats never differ.
// The point scale does not count, as it is not encoded; an absent image,
// or one without a bitmap, is never equal to anything.
bool imagesEncodeAlike(UIImage* a, UIImage* b);

} // namespace artwork
