// The platform's C drawing functions over a context. Each tolerates a null
// context (and a null path, colour or image), as the platform's do.

#include "quartz/CGContext.h"

#include <algorithm>

// Free functions that forward drawing calls to a CGContext, doing nothing or giving a neutral
// result when the context is null. Colours, alpha, blend mode and interpolation are written into
// the context's current state, while line width, joins, caps and antialiasing go straight to its
// cairo context. Transforms and paths go through the context's own methods, which can turn down
// what cairo could not hold. A path is built up over several calls and then used up by a fill,
// stroke or clip; the rectangle and ellipse drawing calls work on a separate path instead.
void CGContextSaveGState(CGContext* c) { if (c) c->save(); }
void CGContextRestoreGState(CGContext* c) { if (c) c->restore(); }
void CGContextSetRGBFillColor(CGContext* c, double r, double g, double b, double a) { if (c) c->state().fill = {r, g, b, a}; }
void CGContextSetRGBStrokeColor(CGContext* c, double r, double g, double b, double a) { if (c) c->state().stroke = {r, g, b, a}; }
void CGContextSetGrayFillColor(CGContext* c, double white, double a) { CGContextSetRGBFillColor(c, white, white, white, a); }
// A null colour sets transparent black, so later fills do not keep using the colour set before.
void CGContextSetFillColorWithColor(CGContext* c, const CGColor* color) {
    if (c) c->state().fill = color ? color->rgba() : std::array<double, 4>{0, 0, 0, 0};
}
void CGContextSetStrokeColorWithColor(CGContext* c, const CGColor* color) {
    if (c) c->state().stroke = color ? color->rgba() : std::array<double, 4>{0, 0, 0, 0};
}
// Out-of-range values are pulled to the nearest end: 1.5 is stored as 1 and -0.2 as 0.
void CGContextSetAlpha(CGContext* c, double alpha) { if (c) c->state().alpha = std::clamp(alpha, 0.0, 1.0); }
void CGContextSetBlendMode(CGContext* c, CGBlendMode mode) { if (c) c->state().blendMode = mode; }
// A negative or NaN width fails the test and leaves the previous width in force.
void CGContextSetLineWidth(CGContext* c, double width) { if (c && width >= 0) cairo_set_line_width(c->cairo(), width); }
// A value outside the enum falls through to the miter join.
void CGContextSetLineJoin(CGContext* c, CGLineJoin join) {
    if (!c) return;
    cairo_set_line_join(c->cairo(), join == kCGLineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                                    : join == kCGLineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                               : CAIRO_LINE_JOIN_MITER);
}
void CGContextSetLineCap(CGContext* c, CGLineCap cap) {
    if (!c) return;
    cairo_set_line_cap(c->cairo(), cap == kCGLineCapRound    ? CAIRO_LINE_CAP_ROUND
                                   : cap == kCGLineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                             : CAIRO_LINE_CAP_BUTT);
}
void CGContextSetShouldAntialias(CGContext* c, bool antialias) {
    if (c) cairo_set_antialias(c->cairo(), antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}
void CGContextSetInterpolationQuality(CGContext* c, int quality) { if (c) c->state().interpolation = quality; }
// The new transform acts before the current one: after a translation by (10, 0), scaling by 2
// takes the point (1, 1) to (2, 2) and then to (12, 2).
void CGContextTranslateCTM(CGContext* c, double tx, double ty) { if (c) c->concat(CGAffineTransformMakeTranslation(tx, ty)); }
// A zero factor has to go through concat, which can mark the state degenerate; given to cairo
// directly, it would put the cairo context into an error state.
void CGContextScaleCTM(CGContext* c, double sx, double sy) { if (c) c->concat(CGAffineTransformMakeScale(sx, sy)); }
void CGContextRotateCTM(CGContext* c, double angle) { if (c) c->concat(CGAffineTransformMakeRotation(angle)); }
void CGContextConcatCTM(CGContext* c, CGAffineTransform t) { if (c) c->concat(t); }
// Cairo computes x' = xx x + xy y + x0 and y' = yx x + yy y + y0, so yx is b and xy is c; swapping
// them would reverse rotations.
CGAffineTransform CGContextGetCTM(CGContext* c) {
    if (!c) return CGAffineTransformIdentity;
    cairo_matrix_t m;
    cairo_get_matrix(c->cairo(), &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}
void CGContextBeginPath(CGContext* c) { if (c) c->beginPath(); }
void CGContextAddPath(CGContext* c, const CGPath* path) { if (c && path) c->addPath(*path); }
// The shape goes through addPath rather than cairo_rectangle, so that the reach check also covers
// it. It joins the path being built and replaces nothing.
void CGContextAddRect(CGContext* c, CGRect rect) {
    if (!c) return;
    auto path = CGPath::create();
    path->addRect(rect);
    c->addPath(*path);
}
void CGContextAddEllipseInRect(CGContext* c, CGRect rect) {
    if (!c) return;
    auto path = CGPath::create();
    path->addEllipse(rect);
    c->addPath(*path);
}
void CGContextMoveToPoint(CGContext* c, double x, double y) { if (c) c->moveTo({x, y}); }
void CGContextAddLineToPoint(CGContext* c, double x, double y) { if (c) c->lineTo({x, y}); }
void CGContextClosePath(CGContext* c) { if (c) c->closePath(); }
void CGContextFillPath(CGContext* c) { if (c) c->fillPath(false); }
// With one rectangle inside another, both drawn in the same direction, the inner area is crossed
// twice: even-odd leaves it as a hole, while the winding rule of CGContextFillPath fills it.
void CGContextEOFillPath(CGContext* c) { if (c) c->fillPath(true); }
void CGContextStrokePath(CGContext* c) { if (c) c->strokePath(); }
void CGContextClip(CGContext* c) { if (c) c->clipToPath(false); }
void CGContextEOClip(CGContext* c) { if (c) c->clipToPath(true); }


// Filling clears the current path, so without withOwnPath a caller's half-built path would be
// lost.
void CGContextFillRect(CGContext* c, CGRect rect) {
    if (c) c->withOwnPath([&] { CGContextAddRect(c, rect); c->fillPath(); });
}
void CGContextStrokeRect(CGContext* c, CGRect rect) {
    if (c) c->withOwnPath([&] { CGContextAddRect(c, rect); c->strokePath(); });
}
void CGContextFillEllipseInRect(CGContext* c, CGRect rect) {
    if (c) c->withOwnPath([&] { CGContextAddEllipseInRect(c, rect); c->fillPath(); });
}
void CGContextClearRect(CGContext* c, CGRect rect) { if (c) c->clearRect(rect); }
// Only the path is put back afterwards; the clip has to outlast the call, so withOwnPath must not
// restore the whole graphics state.
void CGContextClipToRect(CGContext* c, CGRect rect) {
    if (c) c->withOwnPath([&] { CGContextAddRect(c, rect); CGContextClip(c); });
}
void CGContextDrawImage(CGContext* c, CGRect rect, const CGImage* image) {
    if (c && image) c->drawImage(rect, *image, true);
}
void CGContextBeginTransparencyLayer(CGContext* c) { if (c) c->beginTransparencyLayer(); }
void CGContextEndTransparencyLayer(CGContext* c) { if (c) c->endTransparencyLayer(); }

// The colour space is only tested for null and is not kept by this function.
objc::Ref<CGContext> CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                           size_t bytesPerRow, const CGColorSpace* space, uint32_t bitmapInfo) {
    return CGContext::createBitmap(data, width, height, bitsPerComponent, bytesPerRow, space != nullptr, bitmapInfo);
}
objc::Ref<CGImage> CGBitmapContextCreateImage(CGContext* c) { return c ? c->makeImage() : nullptr; }
void* CGBitmapContextGetData(CGContext* c) { return c ? c->bitmapData() : nullptr; }
