#pragma once
// What a backdrop layer shows in place of what lies behind it: that
// picture blurred by a Gaussian, computed by Core Image's Gaussian (exact
// to within rounding, at a cost per pixel that does not depend on the
// radius) on the premultiplied 8-bit channels as they are stored. Beyond
// the picture's edges its edge pixels repeat.
//
// A backdrop keeps its last blur with the pixels it was made from, so a
// frame whose pixels behind a backdrop are those of the frame before reuses
// the blur: only a backdrop over something that moved (a panning artwork,
// an animation, a changed label) is blurred again. The pixels are the key,
// rather than the layers drawn before, because they are exactly what the
// blur depends on: a view's own drawing may change with no layer property
// changing, and a change out of the blur's reach changes nothing.

#include "foundation/LibraryPointers.h"

#include <cstdint>

class CALayer;

namespace render {

// A premultiplied ARGB32 picture being drawn into.
struct Picture {
    const uint8_t* pixels;
    int width, height, stride;
};

// A rectangle of whole pixels of a picture.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelBox&) const = default;
};

// How far beyond a pixel the blur looks, in pixels: four standard
// deviations, past which the Gaussian's weight (3e-5 on a side) moves no
// output by a hundredth of a level.
int backdropReach(double sigma);

// The `region` of `behind` (inside it, not empty) blurred with standard
// deviation `sigma` pixels (at least a quarter; beyond Core Image's largest
// it is taken as that): a new ARGB32 surface of the region's size.
owned::CairoSurface blurBehind(const Picture& behind, PixelBox region, double sigma);

// The same, reusing the blur `backdrop` made last when the pixels it reads
// and the geometry are those of then. The surface answered is shared with
// the cache: draw from it, do not write to it.
owned::CairoSurface cachedBlurBehind(const CALayer* backdrop, const Picture& behind, PixelBox region, double sigma);

// What the cache did since the process started: blurs made and reused.
struct BackdropCacheCounts {
    uint64_t blurred = 0, reused = 0;
};
BackdropCacheCounts backdropCacheCounts();

} // namespace render
