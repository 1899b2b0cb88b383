/*
 * Records drawing calls as a list of elements and plays that list back into cairo on demand. The
 * path's own methods append elements and keep the current point and the start of the current
 * subpath in step with them; rectangles, ellipses and rounded rectangles are built from the same
 * basic moves, lines and curves. The C-style functions accept a null path and map their points
 * through an optional matrix before they reach those methods. Whole shapes are first built in a
 * separate path, then transformed and appended.
 */
#include "quartz/CGPath.h"

#include <cairo.h>

#include <algorithm>

namespace {
// The control-point distance that makes a cubic Bezier the closest match
// of a quarter circle of radius 1.
constexpr double kQuarterArc = 0.5522847498307936;
} // namespace

objc::Class* CGPath::staticClass() {
    static objc::Class* cls = objc::defineClass<CGPath>("CGPath", objc::Object::staticClass(), [](objc::Class*) {});
    return cls;
}

objc::Ref<CGPath> CGPath::create() { return objc::make<CGPath>(); }

// Takes the current point and subpath start along with the elements, so the copy can be extended
// or closed exactly where this path stands.
objc::Ref<CGPath> CGPath::copy() const {
    auto path = create();
    path->elements_ = elements_;
    path->subpathStart_ = subpathStart_;
    path->current_ = current_;
    path->hasCurrent_ = hasCurrent_;
    return path;
}

void CGPath::moveTo(CGPoint point) {
    elements_.push_back({kCGPathElementMoveToPoint, {point}});
    subpathStart_ = current_ = point;
    hasCurrent_ = true;
}

void CGPath::lineTo(CGPoint point) {
    // With no current point this records only a move, not a line. The curves and this method all
    // begin with a move when needed, so a non-empty list starts with one.
    if (!hasCurrent_) return moveTo(point);
    elements_.push_back({kCGPathElementAddLineToPoint, {point}});
    current_ = point;
}

void CGPath::quadCurveTo(CGPoint control, CGPoint end) {
    if (!hasCurrent_) moveTo(control);
    elements_.push_back({kCGPathElementAddQuadCurveToPoint, {control, end}});
    current_ = end;
}

void CGPath::curveTo(CGPoint control1, CGPoint control2, CGPoint end) {
    if (!hasCurrent_) moveTo(control1);
    elements_.push_back({kCGPathElementAddCurveToPoint, {control1, control2, end}});
    current_ = end;
}

void CGPath::close() {
    if (!hasCurrent_) return;
    elements_.push_back({kCGPathElementCloseSubpath, {}});
    // The current point stays set, now at the subpath's start, so a line added next continues from
    // there without a new move element.
    current_ = subpathStart_;
}

void CGPath::addRect(CGRect rect) {
    if (CGRectIsNull(rect)) return;  // the null rectangle is no place at all
    rect = CGRectStandardize(rect);
    double x0 = rect.origin.x, y0 = rect.origin.y, x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    moveTo({x0, y0});
    lineTo({x1, y0});
    lineTo({x1, y1});
    lineTo({x0, y1});
    close();
}

void CGPath::addEllipse(CGRect rect) {
    if (CGRectIsNull(rect)) return;  // the null rectangle is no place at all
    rect = CGRectStandardize(rect);
    double rx = rect.size.width / 2, ry = rect.size.height / 2;
    double cx = rect.origin.x + rx, cy = rect.origin.y + ry;
    // Distance of the control points from the axis points: a rect 100 wide and 50 high has rx 50
    // and ry 25, giving kx of about 27.6 and ky of about 13.8.
    double kx = rx * kQuarterArc, ky = ry * kQuarterArc;
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    // The last curve already ends at the starting point; closing makes a stroke join there instead
    // of ending in two caps.
    close();
}

void CGPath::addRoundedRect(CGRect rect, double cornerWidth, double cornerHeight) {
    if (CGRectIsNull(rect)) return;  // the null rectangle is no place at all
    rect = CGRectStandardize(rect);
    // Standardizing first keeps the sizes from being negative, as clamp needs an upper bound no
    // lower than 0. In a 100 by 40 rect, corners of 30 by 30 become 30 by 20.
    double rx = std::clamp(cornerWidth, 0.0, rect.size.width / 2);
    double ry = std::clamp(cornerHeight, 0.0, rect.size.height / 2);
    // No rounding for a radius of nothing, or of no number at all.
    if (!(rx > 0) || !(ry > 0)) return addRect(rect);
    double x0 = rect.origin.x, y0 = rect.origin.y, x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    // Measured from the rect's corner, not from the arc's end: for a radius of 10 the control
    // point lies about 4.48 from the corner, which is 5.52 along from where the arc starts.
    double kx = rx * (1 - kQuarterArc), ky = ry * (1 - kQuarterArc);
    moveTo({x0 + rx, y0});
    lineTo({x1 - rx, y0});
    curveTo({x1 - kx, y0}, {x1, y0 + ky}, {x1, y0 + ry});
    lineTo({x1, y1 - ry});
    curveTo({x1, y1 - ky}, {x1 - kx, y1}, {x1 - rx, y1});
    lineTo({x0 + rx, y1});
    curveTo({x0 + kx, y1}, {x0, y1 - ky}, {x0, y1 - ry});
    lineTo({x0, y0 + ry});
    curveTo({x0, y0 + ky}, {x0 + kx, y0}, {x0 + rx, y0});
    close();
}

void CGPath::append(const CGPath& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    // An empty `other` has no current point, and must not disturb the one this path already has.
    if (other.hasCurrent_) {
        subpathStart_ = other.subpathStart_;
        current_ = other.current_;
        hasCurrent_ = true;
    }
}

void CGPath::removeAll() {
    elements_.clear();
    // The two stored points keep their old values, but they are not used until the next move
    // overwrites both.
    hasCurrent_ = false;
}

void CGPath::transform(const CGAffineTransform& t) {
    for (Element& element : elements_)
        for (CGPoint& point : element.points) point = CGPointApplyAffineTransform(point, t);
    // These must move with the elements, or a later line or close would work from the
    // untransformed place.
    subpathStart_ = CGPointApplyAffineTransform(subpathStart_, t);
    current_ = CGPointApplyAffineTransform(current_, t);
}

namespace {
// How many of an element's three point slots are in use. The box must skip the rest, which hold no
// recorded point and would stretch it.
int pointCount(CGPathElementType type) {
    switch (type) {
    case kCGPathElementMoveToPoint:
    case kCGPathElementAddLineToPoint: return 1;
    case kCGPathElementAddQuadCurveToPoint: return 2;
    case kCGPathElementAddCurveToPoint: return 3;
    case kCGPathElementCloseSubpath: return 0;
    }
    return 0;
}
} // namespace

CGRect CGPath::boundingBox() const {
    // The null rectangle adds nothing to a union, so an empty path returns it and the first point
    // alone sets the box.
    CGRect box = CGRectNull;
    for (const Element& element : elements_)
        for (int i = 0; i < pointCount(element.type); ++i)
            box = CGRectUnion(box, CGRect{element.points[i], CGSizeZero});
    return box;
}

void CGPath::replay(cairo_t* cr) const {
    // Tracks where the last element ended, because a quadratic element stores no starting point
    // and its conversion needs one.
    CGPoint current;
    for (const Element& e : elements_) {
        const auto& p = e.points;
        switch (e.type) {
        case kCGPathElementMoveToPoint: cairo_move_to(cr, p[0].x, p[0].y); current = p[0]; break;
        case kCGPathElementAddLineToPoint: cairo_line_to(cr, p[0].x, p[0].y); current = p[0]; break;
        case kCGPathElementAddQuadCurveToPoint: {
            // The cubic with the same curve: control points two thirds of
            // the way from each end to the quadratic's control point.
            CGPoint c1{current.x + 2.0 / 3 * (p[0].x - current.x), current.y + 2.0 / 3 * (p[0].y - current.y)};
            // Along one axis, a start of 0, control of 3 and end of 6 give c1 = 2 and c2 = 4.
            CGPoint c2{p[1].x + 2.0 / 3 * (p[0].x - p[1].x), p[1].y + 2.0 / 3 * (p[0].y - p[1].y)};
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p[1].x, p[1].y);
            current = p[1];
            break;
        }
        case kCGPathElementAddCurveToPoint:
            cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            current = p[2];
            break;
        case kCGPathElementCloseSubpath:
            cairo_close_path(cr);
            // After a close cairo stands at the subpath's start, which a following quadratic must
            // begin from. Without a current point in cairo, the tracked one is left as it was.
            if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &current.x, &current.y);
            break;
        }
    }
}

// A null path gives a new empty path, not null.
objc::Ref<CGPath> CGPathCreateMutableCopy(const CGPath* path) { return path ? path->copy() : CGPath::create(); }

namespace {
CGPoint apply(const CGAffineTransform* m, double x, double y) {
    return m ? CGPointApplyAffineTransform({x, y}, *m) : CGPoint{x, y};
}
} // namespace

void CGPathMoveToPoint(CGPath* path, const CGAffineTransform* m, double x, double y) {
    if (path) path->moveTo(apply(m, x, y));
}
void CGPathAddLineToPoint(CGPath* path, const CGAffineTransform* m, double x, double y) {
    if (path) path->lineTo(apply(m, x, y));
}
void CGPathAddQuadCurveToPoint(CGPath* path, const CGAffineTransform* m, double cx, double cy, double x, double y) {
    if (path) path->quadCurveTo(apply(m, cx, cy), apply(m, x, y));
}
void CGPathAddCurveToPoint(CGPath* path, const CGAffineTransform* m, double c1x, double c1y, double c2x, double c2y,
                           double x, double y) {
    if (path) path->curveTo(apply(m, c1x, c1y), apply(m, c2x, c2y), apply(m, x, y));
}
void CGPathCloseSubpath(CGPath* path) {
    if (path) path->close();
}

namespace {
// Builds a shape in its own path and appends it transformed.
template <class Build>
void addShape(CGPath* path, const CGAffineTransform* m, Build build) {
    if (!path) return;
    auto shape = CGPath::create();
    build(*shape);
    // Only the new shape is transformed, so what `path` already holds stays put. Mapping points
    // rather than the rect lets a rotated rectangle stay a true rotated outline.
    if (m) shape->transform(*m);
    path->append(*shape);
}
} // namespace

void CGPathAddRect(CGPath* path, const CGAffineTransform* m, CGRect rect) {
    addShape(path, m, [&](CGPath& p) { p.addRect(rect); });
}
void CGPathAddEllipseInRect(CGPath* path, const CGAffineTransform* m, CGRect rect) {
    addShape(path, m, [&](CGPath& p) { p.addEllipse(rect); });
}
void CGPathAddRoundedRect(CGPath* path, const CGAffineTransform* m, CGRect rect, double cornerWidth, double cornerHeight) {
    addShape(path, m, [&](CGPath& p) { p.addRoundedRect(rect, cornerWidth, cornerHeight); });
}
