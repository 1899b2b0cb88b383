/*
 * Hands out one kept surface by reference count, with the lock guarding the bookkeeping but not
 * the rendering.
 */
#include "quartz/StretchCache.h"

namespace quartz {

bool operator==(const StretchedDraw& a, const StretchedDraw& b) {
    const cairo_matrix_t &m = a.transform, &n = b.transform;
    return m.xx == n.xx && m.yx == n.yx && m.xy == n.xy && m.yy == n.yy && m.x0 == n.x0 && m.y0 == n.y0 &&
           a.filter == b.filter && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

owned::CairoSurface StretchCache::pixelsFor(const StretchedDraw& draw, const std::function<owned::CairoSurface()>& make) {
    {
        std::lock_guard guard(lock_);
        if (kept_ && keptDraw_ == draw) return owned::CairoSurface(cairo_surface_reference(kept_.get()));
        bool again = seen_ && last_ == draw;
        // Hits return above without reaching this, so with A kept, the draws B, A, B count B as
        // repeated and render it.
        last_ = draw;
        seen_ = true;
        if (!again) return nullptr;
    }
    // Made outside the lock: it is a whole resampling.
    owned::CairoSurface made = make();
    // A null result leaves the older kept surface in place, and the same draw coming next calls
    // make again.
    if (!made) return nullptr;
    std::lock_guard guard(lock_);
    keptDraw_ = draw;
    kept_.reset(cairo_surface_reference(made.get()));
    return made;
}

bool StretchCache::keeps() {
    std::lock_guard guard(lock_);
    return kept_ != nullptr;
}

} // namespace quartz
