/*
 * Wraps a CGPath in an object that builds shapes, passes edits straight to that path, and draws or
 * clips with it. Factory methods begin with make, then add a shape to the empty path or put a copy
 * in its place. Drawing goes to the current context and does nothing without one; path_ is only
 * read, so it can be filled, stroked and extended again. Line width, join and cap belong to this
 * object and reach the context only in stroke.
 */
#include "uikit/UIBezierPath.h"

#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"

#include <algorithm>

using objc::Ref;

namespace {
UIBezierPath* self_(objc::id self) { return static_cast<UIBezierPath*>(self); }
} // namespace

objc::Class* UIBezierPath::staticClass() {
    static objc::Class* cls = objc::defineClass<UIBezierPath>("UIBezierPath", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::addMethod;
        using objc::id;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        addMethod(meta, sdk::bezierPath, +[](id, SEL) { return UIBezierPath::make(); });
        addMethod(meta, sdk::bezierPathWithRect, +[](id, SEL, CGRect r) { return UIBezierPath::rect(r); });
        addMethod(meta, sdk::bezierPathWithOvalInRect, +[](id, SEL, CGRect r) { return UIBezierPath::oval(r); });
        addMethod(meta, sdk::bezierPathWithRoundedRectCornerRadius,
                  +[](id, SEL, CGRect r, double radius) { return UIBezierPath::roundedRect(r, radius); });
        addMethod(meta, sdk::bezierPathWithCGPath, +[](id, SEL, CGPath* path) { return UIBezierPath::withPath(path); });

        addMethod(c, sdk::moveToPoint, +[](id self, SEL, CGPoint p) { self_(self)->path().moveTo(p); });
        addMethod(c, sdk::addLineToPoint, +[](id self, SEL, CGPoint p) { self_(self)->path().lineTo(p); });
        // The message gives the end point first, while the path takes the control points first and
        // the end last; the quadratic curve below is reordered in the same way.
        addMethod(c, sdk::addCurveToPointControlPoint1ControlPoint2, +[](id self, SEL, CGPoint end, CGPoint c1, CGPoint c2) {
            self_(self)->path().curveTo(c1, c2, end);
        });
        addMethod(c, sdk::addQuadCurveToPointControlPoint, +[](id self, SEL, CGPoint end, CGPoint control) {
            self_(self)->path().quadCurveTo(control, end);
        });
        addMethod(c, sdk::closePath, +[](id self, SEL) { self_(self)->path().close(); });
        addMethod(c, sdk::removeAllPoints, +[](id self, SEL) { self_(self)->path().removeAll(); });
        addMethod(c, sdk::appendPath, +[](id self, SEL, UIBezierPath* other) {
            if (other) self_(self)->path().append(other->path());
        });
        addMethod(c, sdk::applyTransform, +[](id self, SEL, CGAffineTransform t) { self_(self)->path().transform(t); });
        addMethod(c, sdk::fill, +[](id self, SEL) { self_(self)->fill(); });
        addMethod(c, sdk::stroke, +[](id self, SEL) { self_(self)->stroke(); });
        addMethod(c, sdk::addClip, +[](id self, SEL) { self_(self)->addClip(); });
        addMethod(c, sdk::containsPoint, +[](id self, SEL, CGPoint p) { return self_(self)->contains(p); });
        addMethod(c, sdk::isEmpty, +[](id self, SEL) { return self_(self)->path().isEmpty(); });
        addMethod(c, sdk::currentPoint, +[](id self, SEL) { return self_(self)->path().currentPoint(); });
        addMethod(c, sdk::bounds, +[](id self, SEL) { return self_(self)->bounds(); });
        addMethod(c, sdk::CGPath_, +[](id self, SEL) { return self_(self)->path().copy(); });
        addMethod(c, sdk::lineWidth, +[](id self, SEL) { return self_(self)->lineWidth(); });
        addMethod(c, sdk::setLineWidth, +[](id self, SEL, double width) { self_(self)->setLineWidth(width); });
        addMethod(c, sdk::lineJoinStyle, +[](id self, SEL) { return long(self_(self)->lineJoin()); });
        // Numbers outside miter to bevel are ignored and the earlier join stays, so the cast
        // yields only named enum values. The cap setter does the same.
        addMethod(c, sdk::setLineJoinStyle, +[](id self, SEL, long join) {
            if (join >= kCGLineJoinMiter && join <= kCGLineJoinBevel) self_(self)->setLineJoin(static_cast<CGLineJoin>(join));
        });
        addMethod(c, sdk::lineCapStyle, +[](id self, SEL) { return long(self_(self)->lineCap()); });
        addMethod(c, sdk::setLineCapStyle, +[](id self, SEL, long cap) {
            if (cap >= kCGLineCapButt && cap <= kCGLineCapSquare) self_(self)->setLineCap(static_cast<CGLineCap>(cap));
        });
    });
    return cls;
}

// Starts with an empty path, because the other methods use path_ without testing it for null.
UIBezierPath::UIBezierPath() : path_(CGPath::create()) {}

Ref<UIBezierPath> UIBezierPath::make() { return objc::make<UIBezierPath>(); }

Ref<UIBezierPath> UIBezierPath::rect(CGRect r) {
    auto path = make();
    path->path().addRect(r);
    return path;
}

Ref<UIBezierPath> UIBezierPath::oval(CGRect r) {
    auto path = make();
    path->path().addEllipse(r);
    return path;
}

Ref<UIBezierPath> UIBezierPath::roundedRect(CGRect r, double cornerRadius) {
    auto path = make();
    // Standardizing first turns negative sizes positive, since clamp needs an upper limit not
    // below zero. A rect at (100, 50) sized -40 by -20 becomes one at (60, 30) sized 40 by 20, and
    // a radius of 15 is cut to 10, half the shorter side.
    r = CGRectStandardize(r);
    double radius = std::clamp(cornerRadius, 0.0, std::min(r.size.width, r.size.height) / 2);
    path->path().addRoundedRect(r, radius, radius);
    return path;
}

// Takes a copy, so edits through this object leave the caller's path alone; null gives an empty
// path.
Ref<UIBezierPath> UIBezierPath::withPath(const CGPath* path) {
    auto result = make();
    if (path) result->path_ = path->copy();
    return result;
}

CGRect UIBezierPath::bounds() const { return path_->isEmpty() ? CGRectZero : path_->boundingBox(); }

// cairo_in_fill works from geometry alone and ignores surface size and clip, so one pixel is
// enough to get a context, and points far outside it are still tested properly.
bool UIBezierPath::contains(CGPoint point) const {
    owned::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    owned::CairoContext cr(cairo_create(surface.get()));
    path_->replay(cr.get());
    return cairo_in_fill(cr.get(), point.x, point.y);
}

void UIBezierPath::fill() const {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    context->save();
    context->beginPath();
    context->addPath(*path_);
    context->fillPath();
    context->restore();
}

void UIBezierPath::stroke() const {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    // The line settings are made between save and restore, so they do not leak into what the
    // caller strokes next.
    context->save();
    CGContextSetLineWidth(context, lineWidth_);
    CGContextSetLineJoin(context, lineJoin_);
    CGContextSetLineCap(context, lineCap_);
    context->beginPath();
    context->addPath(*path_);
    context->strokePath();
    context->restore();
}

// Unlike fill and stroke, this has no save and restore: restoring would undo the clip at once. The
// clip stays until the caller restores an earlier saved state, and further clips intersect with
// it.
void UIBezierPath::addClip() const {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    context->beginPath();
    context->addPath(*path_);
    CGContextClip(context);
}
