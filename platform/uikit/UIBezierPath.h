#pragma once
// UIBezierPath: a CGPath with its stroke settings, filled, stroked or
// clipped to in the current context. Rounded rectangles use circular
// corners whose radius is limited to half the shorter side.

#include "objc/Runtime.h"
#include "quartz/CGContext.h"
#include "quartz/CGPath.h"

class UIBezierPath : public objc::Object {
public:
    static objc::Class* staticClass();

    static objc::Ref<UIBezierPath> make();
    static objc::Ref<UIBezierPath> rect(CGRect rect);
    static objc::Ref<UIBezierPath> oval(CGRect rect);
    static objc::Ref<UIBezierPath> roundedRect(CGRect rect, double cornerRadius);
    static objc::Ref<UIBezierPath> withPath(const CGPath* path);

    CGPath& path() { return *path_; }
    const CGPath& path() const { return *path_; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    CGLineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(CGLineJoin join) { lineJoin_ = join; }
    CGLineCap lineCap() const { return lineCap_; }
    void setLineCap(CGLineCap cap) { lineCap_ = cap; }
    // The box of the path's points, control points included; zero when empty.
    CGRect bounds() const;
    bool contains(CGPoint point) const;

    // Into the current context with its fill or stroke colour; the
    // context's state is left as it was.
    void fill() const;
    void stroke() const;
    void addClip() const;

    UIBezierPath();

private:
    objc::Ref<CGPath> path_;
    double lineWidth_ = 1;
    CGLineJoin lineJoin_ = kCGLineJoinMiter;
    CGLineCap lineCap_ = kCGLineCapButt;
};
