/*
 * Pure arithmetic on rectangles and affine transforms: values go in, a new value comes out, and no
 * state is kept. Much of the rectangle code first reduces a negative size to its standard form,
 * then works on the edges (min and max) and turns them back into origin and size. The null
 * rectangle has an infinite origin, so functions that would subtract edges return early for it.
 * Transforms treat points as row vectors, so products read left to right in the order they act.
 */
#include "quartz/CGGeometry.h"

#include <algorithm>

// Moves the origin to the opposite edge before flipping the sign: x 10 with width -4 becomes x 6
// with width 4. The null rectangle has size zero and passes through unchanged.
CGRect CGRectStandardize(CGRect r) {
    if (r.size.width < 0) { r.origin.x += r.size.width; r.size.width = -r.size.width; }
    if (r.size.height < 0) { r.origin.y += r.size.height; r.size.height = -r.size.height; }
    return r;
}

double CGRectGetMinX(CGRect r) { return CGRectStandardize(r).origin.x; }
double CGRectGetMinY(CGRect r) { return CGRectStandardize(r).origin.y; }
double CGRectGetMaxX(CGRect r) { r = CGRectStandardize(r); return r.origin.x + r.size.width; }
double CGRectGetMaxY(CGRect r) { r = CGRectStandardize(r); return r.origin.y + r.size.height; }
double CGRectGetMidX(CGRect r) { r = CGRectStandardize(r); return r.origin.x + r.size.width / 2; }
double CGRectGetMidY(CGRect r) { r = CGRectStandardize(r); return r.origin.y + r.size.height / 2; }

CGRect CGRectIntegral(CGRect r) {
    // Without this exit the width would be infinity minus infinity, which is NaN.
    if (CGRectIsNull(r)) return CGRectNull;
    r = CGRectStandardize(r);
    // The edges are rounded, not the size: x 0.5 with width 1 spans 0 to 2, so the width becomes
    // 2.
    double minX = std::floor(r.origin.x), minY = std::floor(r.origin.y);
    double maxX = std::ceil(r.origin.x + r.size.width), maxY = std::ceil(r.origin.y + r.size.height);
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

CGRect CGRectOffset(CGRect r, double dx, double dy) {
    if (CGRectIsNull(r)) return r;
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

CGRect CGRectInset(CGRect r, double dx, double dy) {
    if (CGRectIsNull(r)) return r;
    r = CGRectStandardize(r);
    r.origin.x += dx;
    r.origin.y += dy;
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    // Only a negative remainder is null. Width 10 with dx 5 leaves an empty rectangle of width 0,
    // while dx 6 gives null. Negative insets grow the rectangle.
    if (r.size.width < 0 || r.size.height < 0) return CGRectNull;
    return r;
}

// Null is the neutral element, but a zero-size rectangle still stretches the result to its origin;
// CGPath::boundingBox relies on this to gather single points.
CGRect CGRectUnion(CGRect a, CGRect b) {
    if (CGRectIsNull(a)) return b;
    if (CGRectIsNull(b)) return a;
    double minX = std::min(CGRectGetMinX(a), CGRectGetMinX(b)), minY = std::min(CGRectGetMinY(a), CGRectGetMinY(b));
    double maxX = std::max(CGRectGetMaxX(a), CGRectGetMaxX(b)), maxY = std::max(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

CGRect CGRectIntersection(CGRect a, CGRect b) {
    if (CGRectIsNull(a) || CGRectIsNull(b)) return CGRectNull;
    double minX = std::max(CGRectGetMinX(a), CGRectGetMinX(b)), minY = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    double maxX = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b)), maxY = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    // Rectangles that merely touch are not null here: spans 0 to 10 and 10 to 20 meet in width 0.
    // CGRectIntersectsRect rejects that case itself.
    if (maxX < minX || maxY < minY) return CGRectNull;
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

// The minimum edges are inside and the maximum edges outside, so two rectangles sharing an edge
// never both claim a point on it.
bool CGRectContainsPoint(CGRect r, CGPoint p) {
    return !CGRectIsNull(r) && p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) &&
           p.y < CGRectGetMaxY(r);
}

bool CGRectIntersectsRect(CGRect a, CGRect b) {
    CGRect i = CGRectIntersection(a, b);
    return !CGRectIsNull(i) && i.size.width > 0 && i.size.height > 0;
}

// Works on the size as given, so insets wider than the rectangle leave a negative size, not null
// as CGRectInset does.
CGRect UIEdgeInsetsInsetRect(CGRect r, UIEdgeInsets in) {
    r.origin.x += in.left;
    r.origin.y += in.top;
    r.size.width -= in.left + in.right;
    r.size.height -= in.top + in.bottom;
    return r;
}

CGAffineTransform CGAffineTransformMakeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
CGAffineTransform CGAffineTransformMakeTranslation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
CGAffineTransform CGAffineTransformMakeRotation(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

// The matrix product t1 * t2. The translation of t1 also passes through the linear part of t2,
// which is why swapping the arguments changes the result.
CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2) {
    return {t1.a * t2.a + t1.b * t2.c,
            t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx,
            t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// The new scale goes in front of t and so acts on points first; translate and rotate do the same.
// With t moving x by 10, a scale of 2 takes x 3 to 16, not 26.
CGAffineTransform CGAffineTransformScale(CGAffineTransform t, double sx, double sy) {
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}
CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, double tx, double ty) {
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}
CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, double angle) {
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}

CGAffineTransform CGAffineTransformInvert(CGAffineTransform t) {
    double det = t.a * t.d - t.b * t.c;
    // A singular transform comes back unchanged, so the result alone does not tell a caller that
    // the inversion failed.
    if (det == 0) return t;
    return {t.d / det, -t.b / det, -t.c / det, t.a / det, (t.c * t.ty - t.d * t.tx) / det, (t.b * t.tx - t.a * t.ty) / det};
}

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// A size is a vector, so tx and ty play no part; a flip or rotation can make the result negative.
CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t) {
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t) {
    if (CGRectIsNull(r)) return r;
    r = CGRectStandardize(r);
    // Under rotation or skew any corner can become an extreme, so all four are mapped. A quarter
    // turn of a 4 by 2 rectangle at the origin gives a box from (-2, 0), 2 wide and 4 high, up to
    // rounding.
    CGPoint corners[4] = {CGPointApplyAffineTransform(r.origin, t),
                          CGPointApplyAffineTransform({r.origin.x + r.size.width, r.origin.y}, t),
                          CGPointApplyAffineTransform({r.origin.x, r.origin.y + r.size.height}, t),
                          CGPointApplyAffineTransform({r.origin.x + r.size.width, r.origin.y + r.size.height}, t)};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CGPoint& p : corners) {
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}
