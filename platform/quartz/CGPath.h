#pragma once
// Paths: subpaths of lines and cubic or quadratic curves, in user-space
// points. A path is a recorded list of elements; drawing replays it into
// cairo's path, so the same path can be filled, stroked and clipped to.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"

#include <array>
#include <vector>

typedef struct _cairo cairo_t;

enum CGPathElementType : int {
    kCGPathElementMoveToPoint = 0,
    kCGPathElementAddLineToPoint = 1,
    kCGPathElementAddQuadCurveToPoint = 2,
    kCGPathElementAddCurveToPoint = 3,
    kCGPathElementCloseSubpath = 4,
};

class CGPath final : public objc::Object {
public:
    static objc::Class* staticClass();

    struct Element {
        CGPathElementType type;
        std::array<CGPoint, 3> points;  // control points first, end point last
    };

    static objc::Ref<CGPath> create();
    objc::Ref<CGPath> copy() const;

    void moveTo(CGPoint point);
    // Starts a subpath at `point` when the path has no current point.
    void lineTo(CGPoint point);
    void quadCurveTo(CGPoint control, CGPoint end);
    void curveTo(CGPoint control1, CGPoint control2, CGPoint end);
    void close();
    // The shapes in a rectangle add nothing for the null rectangle.
    void addRect(CGRect rect);
    // Four cubic arcs inscribed in `rect`, starting at its right middle.
    void addEllipse(CGRect rect);
    // Radii are limited to half the rectangle's width and height.
    void addRoundedRect(CGRect rect, double cornerWidth, double cornerHeight);
    void append(const CGPath& other);
    void removeAll();
    void transform(const CGAffineTransform& t);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    bool hasCurrentPoint() const { return hasCurrent_; }
    CGPoint currentPoint() const { return hasCurrent_ ? current_ : CGPointZero; }
    // The box of every point, control points included (CGPathGetBoundingBox);
    // null for an empty path.
    CGRect boundingBox() const;

    // Adds this path to cairo's current path.
    void replay(cairo_t* cr) const;

    CGPath() = default;

private:
    std::vector<Element> elements_;
    CGPoint subpathStart_;
    CGPoint current_;
    bool hasCurrent_ = false;
};

using CGPathRef = CGPath*;
using CGMutablePathRef = CGPath*;

// The platform's path functions; a non-null `m` transforms the points.
inline objc::Ref<CGPath> CGPathCreateMutable() { return CGPath::create(); }
objc::Ref<CGPath> CGPathCreateMutableCopy(const CGPath* path);
void CGPathMoveToPoint(CGPath* path, const CGAffineTransform* m, double x, double y);
void CGPathAddLineToPoint(CGPath* path, const CGAffineTransform* m, double x, double y);
void CGPathAddQuadCurveToPoint(CGPath* path, const CGAffineTransform* m, double cx, double cy, double x, double y);
void CGPathAddCurveToPoint(CGPath* path, const CGAffineTransform* m, double c1x, double c1y, double c2x, double c2y,
                           double x, double y);
void CGPathCloseSubpath(CGPath* path);
void CGPathAddRect(CGPath* path, const CGAffineTransform* m, CGRect rect);
void CGPathAddEllipseInRect(CGPath* path, const CGAffineTransform* m, CGRect rect);
void CGPathAddRoundedRect(CGPath* path, const CGAffineTransform* m, CGRect rect, double cornerWidth, double cornerHeight);
inline bool CGPathIsEmpty(const CGPath* path) { return !path || path->isEmpty(); }
inline CGRect CGPathGetBoundingBox(const CGPath* path) { return path ? path->boundingBox() : CGRectNull; }
inline CGPoint CGPathGetCurrentPoint(const CGPath* path) { return path ? path->currentPoint() : CGPointZero; }
