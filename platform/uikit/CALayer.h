#pragma once
// CALayer: the model a view keeps its geometry and look in. Geometry is
// bounds, position and an anchor point, with an affine transform around the
// anchor; `frame` is derived from them. The look keeps the platform's
// defaults: opacity 1, shadow opacity 0, radius 3, offset (0, -3), colour
// opaque black. Animation calls leave records here (AnimationRecord.h).

#include "objc/Runtime.h"
#include "quartz/CGColor.h"
#include "quartz/CGGeometry.h"
#include "uikit/AnimationRecord.h"

#include <string>
#include <vector>

class UIView;

class CALayer : public objc::Object {
public:
    static objc::Class* staticClass();

    CALayer();

    // CALayer: geometry.
    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds);
    CGPoint position() const { return position_; }
    void setPosition(CGPoint position);
    CGPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(CGPoint anchor);
    CGAffineTransform affineTransform() const { return transform_; }
    void setAffineTransform(CGAffineTransform transform);
    // The bounding box of the transformed bounds, in the superlayer's space.
    CGRect frame() const;
    // Places the layer so that its frame is `frame`: with a transform that
    // is not the identity the bounds get the size whose transformed box has
    // the frame's size.
    void setFrame(CGRect frame);

    // CALayer: appearance.
    float opacity() const { return opacity_; }
    void setOpacity(float opacity);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    objc::Ref<CGColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(CGColor* color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    objc::Ref<CGColor> borderColor() const { return borderColor_; }
    void setBorderColor(CGColor* color);

    objc::Ref<CGColor> shadowColor() const { return shadowColor_; }
    void setShadowColor(CGColor* color);
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float opacity);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset);

    // A layer whose opaque parts are where this layer shows.
    objc::Ref<CALayer> mask() const { return mask_; }
    void setMask(CALayer* mask) { mask_ = mask; }
    // Usually a CGImage, stretched over the bounds.
    objc::Ref<objc::Object> contents() const { return contents_; }
    void setContents(objc::id contents);
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale; }

    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool on) { shouldRasterize_ = on; }
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double scale) { rasterizationScale_ = scale; }
    bool allowsGroupOpacity() const { return allowsGroupOpacity_; }
    void setAllowsGroupOpacity(bool on) { allowsGroupOpacity_ = on; }

    // The view this layer backs, if any.
    objc::Ref<UIView> view() const { return view_.lock(); }
    void setView(UIView* view) { view_ = view; }

    // Animations. The records in the order they were added.
    const std::vector<uikit::AnimationRecord>& animationRecords() const { return animations_; }
    // Attaches a record; a key already animating moves to the new record
    // (the older animation of that key stops unfinished).
    void addAnimationRecord(uikit::AnimationRecord record);
    // Stops every animation: the presentation snaps to the model and each
    // completion that has no other record left runs with finished = false.
    void removeAllAnimations();
    // Detaches the records of one group without running anything (the
    // group ended by itself).
    void detachGroup(const uikit::AnimationGroup* group);

private:
    void stopRecords(std::vector<uikit::AnimationRecord> stopped);

    CGRect bounds_;
    CGPoint position_;
    CGPoint anchorPoint_{0.5, 0.5};
    CGAffineTransform transform_;
    float opacity_ = 1;
    bool hidden_ = false;
    objc::Ref<CGColor> backgroundColor_;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    objc::Ref<CGColor> borderColor_;
    objc::Ref<CGColor> shadowColor_;
    float shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    CGSize shadowOffset_{0, -3};
    objc::Ref<CALayer> mask_;
    objc::Ref<objc::Object> contents_;
    double contentsScale_ = 1;
    bool shouldRasterize_ = false;
    double rasterizationScale_ = 1;
    bool allowsGroupOpacity_ = true;
    objc::Weak<UIView> view_;
    std::vector<uikit::AnimationRecord> animations_;
};

// A layer that shows what lies behind it blurred, as the platform's
// backdrop layers do: the compositor replaces the pixels already drawn
// under its rounded bounds by their Gaussian blur, of standard deviation
// `blurRadius` points, before it draws the layer's background and
// sublayers over them (docs/rendering.md).
class CABackdropLayer : public CALayer {
public:
    static objc::Class* staticClass();

    double blurRadius() const { return blurRadius_; }
    void setBlurRadius(double radius) { blurRadius_ = radius; }

private:
    double blurRadius_ = 0;
};
