#pragma once
// A bitmap as it was last drawn stretched, kept so that drawing it again
// the same way is a copy of pixels rather than a resampling.
//
// What a filtered draw gives at a pixel depends only on the bitmap, the
// device transform, the filter and the drawing's bounding box in device
// pixels (cairo fits its fixed-point transform at the middle of that box).
// For a draw equal in all of them, the filtered pixels are the same ones;
// the blend, the alpha and the clip's edges are applied afterwards, as
// before. The pixels are kept in device space, from the device origin to
// the box's far corner, so that making them runs exactly the transform
// the draw itself runs.
//
// A draw is kept only when it comes a second time in a row: a bitmap
// drawn each time another way (a picture that pans) costs no more than
// before. The kept pixels live as long as the bitmap.

#include "foundation/LibraryPointers.h"

#include <functional>
#include <mutex>

namespace quartz {

struct StretchedDraw {
    cairo_matrix_t transform{};  // user space of the draw to device space
    cairo_filter_t filter = CAIRO_FILTER_GOOD;
    int x = 0, y = 0, width = 0, height = 0;  // the bounding box in device pixels

    friend bool operator==(const StretchedDraw& a, const StretchedDraw& b);
};

class StretchCache {
public:
    // The pixels of `draw` when it came before; otherwise null, except for
    // a draw that comes the second time in a row, whose pixels `make`
    // renders and the cache keeps. The surface returned is the caller's
    // reference, so another thread replacing the kept one does no harm.
    owned::CairoSurface pixelsFor(const StretchedDraw& draw, const std::function<owned::CairoSurface()>& make);
    // Whether some draw's pixels are kept.
    bool keeps();

private:
    std::mutex lock_;
    StretchedDraw last_;  // the draw seen last, kept or not
    bool seen_ = false;
    StretchedDraw keptDraw_;
    owned::CairoSurface kept_;
};

} // namespace quartz
