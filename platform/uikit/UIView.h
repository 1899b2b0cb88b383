#pragma once
// UIView: a rectangle in its superview, backed by a layer that keeps its
// geometry and look. A view holds its subviews strongly and its superview
// weakly. Everything a module could replace is a message (UIKitMessages.h)
// and the view's own code sends those messages, so replacements see every
// call; the members below are the implementations behind them.
//
// Layout follows the platform's pass: constraints are updated bottom-up,
// then each view that needs layout has its constraints solved and is sent
// `layoutSubviews`, top-down. A view marked as needing either marks its
// ancestors as holding such a view, and the passes walk down only through
// marked views, so a pass costs what changed, not the size of the tree.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"
#include "uikit/CALayer.h"
#include "uikit/UIColor.h"
#include "uikit/UIResponder.h"

#include <vector>

class NSLayoutConstraint;
class UIGestureRecognizer;
class UIViewController;
class UIWindow;

enum UIViewContentMode : long {
    UIViewContentModeScaleToFill = 0,
    UIViewContentModeScaleAspectFit = 1,
    UIViewContentModeScaleAspectFill = 2,
    UIViewContentModeRedraw = 3,
    UIViewContentModeCenter = 4,
    UIViewContentModeTop = 5,
    UIViewContentModeBottom = 6,
    UIViewContentModeLeft = 7,
    UIViewContentModeRight = 8,
    UIViewContentModeTopLeft = 9,
    UIViewContentModeTopRight = 10,
    UIViewContentModeBottomLeft = 11,
    UIViewContentModeBottomRight = 12,
};

enum UIViewAutoresizing : unsigned long {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

// intrinsicContentSize's "no size along this axis".
inline constexpr double UIViewNoIntrinsicMetric = -1;

class UIView : public UIResponder {
public:
    static objc::Class* staticClass();

    UIView();
    ~UIView() override;

    // A new view of class T through alloc and initWithFrame:, as the
    // platform builds one (so subclass initialisers run).
    template <class T = UIView>
    static objc::Ref<T> create(CGRect frame = CGRectZero);
    static objc::Ref<UIView> createOfClass(objc::Class* cls, CGRect frame = CGRectZero);

    // The backing layer, made on first use from the class's `layerClass`.
    CALayer* layer();

    // UIView: geometry.
    CGRect frame() { return layer()->frame(); }
    void setFrame(CGRect frame);
    CGRect bounds() { return layer()->bounds(); }
    void setBounds(CGRect bounds);
    CGPoint center() { return layer()->position(); }
    void setCenter(CGPoint center);
    CGAffineTransform transform() { return layer()->affineTransform(); }
    void setTransform(CGAffineTransform transform);

    // UIView: appearance.
    double alpha() { return layer()->opacity(); }
    void setAlpha(double alpha);
    bool isHidden() { return layer()->isHidden(); }
    void setHidden(bool hidden);
    objc::Ref<UIColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(UIColor* color);
    // The own tint colour, else the nearest ancestor's, else the system tint.
    objc::Ref<UIColor> tintColor();
    void setTintColor(UIColor* color);
    void tintColorDidChange() {}
    bool clipsToBounds() { return layer()->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer()->setMasksToBounds(clips); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    long contentMode() const { return contentMode_; }
    void setContentMode(long mode) { contentMode_ = mode; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    unsigned long autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned long mask) { autoresizingMask_ = mask; }

    // UIView: hierarchy.
    objc::Ref<UIView> superview() const { return superview_.lock(); }
    const std::vector<objc::Ref<UIView>>& subviews() const { return subviews_; }
    objc::Ref<UIWindow> window() const;
    void addSubview(UIView* view);
    // An index past the end appends.
    void insertSubviewAtIndex(UIView* view, long index);
    void insertSubviewBelowSubview(UIView* view, UIView* sibling);
    void insertSubviewAboveSubview(UIView* view, UIView* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(UIView* view);
    void sendSubviewToBack(UIView* view);
    void exchangeSubviews(long first, long second);
    // Depth first, the receiver included.
    objc::Ref<UIView> viewWithTag(long tag);
    bool isDescendantOfView(UIView* view) const;
    // The owning view controller when this is its view, else the superview.
    objc::Ref<objc::Object> nextResponder() const;
    void setViewController(UIViewController* controller);

    // Coordinates between views of one tree; nil means the window (root).
    CGPoint convertPointToView(CGPoint point, UIView* view);
    CGPoint convertPointFromView(CGPoint point, UIView* view);
    CGRect convertRectToView(CGRect rect, UIView* view);
    CGRect convertRectFromView(CGRect rect, UIView* view);
    // The deepest visible, interactive view under a point in the receiver's
    // bounds space.
    objc::Ref<UIView> hitTest(CGPoint point, objc::id event);
    bool pointInside(CGPoint point, objc::id event);

    // UIView: layout.
    void setNeedsLayout();
    bool needsLayout() const { return layoutMarks_.self; }
    void layoutIfNeeded();
    void layoutSubviews() {}
    void setNeedsUpdateConstraints();
    bool needsUpdateConstraints() const { return constraintMarks_.self; }
    void updateConstraintsIfNeeded();
    void updateConstraints() {}
    CGSize sizeThatFits(CGSize size);
    void sizeToFit();
    CGSize intrinsicContentSize() { return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric}; }
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    void drawRect(CGRect) {}

    // UIView: constraints, owned by the view they are added to.
    const std::vector<objc::Ref<NSLayoutConstraint>>& constraints() const { return constraints_; }
    void addConstraint(NSLayoutConstraint* constraint);
    void removeConstraint(NSLayoutConstraint* constraint);
    // Whether any subview holds constraints of its own (the solver skips
    // a view whose subviews and itself hold none).
    bool subviewsHoldConstraints() const { return subviewsHoldingConstraints_ > 0; }
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool on);

    // UIView: gesture recognisers, held by the view.
    const std::vector<objc::Ref<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    void addGestureRecognizer(UIGestureRecognizer* recognizer);
    void removeGestureRecognizer(UIGestureRecognizer* recognizer);

    // Hierarchy callbacks; overridable messages, nothing by default.
    void willMoveToSuperview(UIView*) {}
    void didMoveToSuperview() {}
    void willMoveToWindow(UIWindow*) {}
    void didMoveToWindow() {}
    void willRemoveSubview(UIView*) {}
    void didAddSubview(UIView*) {}

    // The layout pass over a tree (what layoutIfNeeded starts): constraints
    // first, then layout top-down.
    static void layoutTree(UIView* root);

private:
    void insertSubview(UIView* view, size_t index);
    void detachFromSuperview();
    void sendWillMoveToWindow(UIWindow* to);
    void sendDidMoveToWindow();
    void boundsSizeChanged(CGSize oldSize);
    void resizeSubviews(CGSize oldSize);
    // What one of the two passes must visit in a tree. Outside a pass, a
    // view with any mark has every ancestor marked `below`, so marking
    // stops at the first ancestor already marked and a pass walks down
    // only through marked views.
    struct PassMarks {
        bool self = true;  // a new view needs both passes
        bool below = false;
        // The pass is walking through this view's subviews; a pass started
        // again from above (layoutIfNeeded while one runs) walks through
        // them too, as it would walk through the whole tree.
        bool walking = false;
        // The subviews marked since the last pass, while they are few: the
        // pass then finds them by address among many subviews instead of
        // reading each one. Every marked subview is listed unless
        // `tooMany`; entries whose marks are gone are dropped as a pass
        // ends, and a subview leaving is dropped at once.
        bool tooMany = false;
        std::vector<UIView*> noted;
        bool any() const { return self || below || walking; }
        void note(UIView* subview);
        void forget(UIView* subview) { std::erase(noted, subview); }
        bool isNoted(const UIView* subview) const {
            for (const UIView* each : noted)
                if (each == subview) return true;
            return false;
        }
    };
    void layoutPass();
    void updateConstraintsPass();
    void markAncestors(PassMarks UIView::*marks);
    // Runs `pass` on each subview with a mark, in order, over the subviews
    // as they were when it began (see SubviewScan).
    void passOverSubviews(PassMarks UIView::*marks, void (UIView::*pass)());
    // A pass walking through this view's subviews. The first change to
    // them while it walks copies them as they were, so the walk goes on
    // over that list; without a change nothing is copied.
    struct SubviewScan;
    void willChangeSubviews();
    // From the receiver's space to its superview's space, and back.
    CGPoint toSuperview(CGPoint point);
    CGPoint fromSuperview(CGPoint point);
    size_t indexOf(const UIView* view) const;

    objc::Ref<CALayer> layer_;
    // Beside the layer: a pass looking for marks among many subviews then
    // finds them in memory that placing those subviews has just read.
    PassMarks layoutMarks_;
    PassMarks constraintMarks_;
    objc::Weak<UIView> superview_;
    std::vector<objc::Ref<UIView>> subviews_;
    objc::Weak<UIViewController> viewController_;
    objc::Ref<UIColor> backgroundColor_;
    objc::Ref<UIColor> tintColor_;
    std::vector<objc::Ref<NSLayoutConstraint>> constraints_;
    std::vector<objc::Ref<UIGestureRecognizer>> recognizers_;
    long tag_ = 0;
    long contentMode_ = UIViewContentModeScaleToFill;
    unsigned long autoresizingMask_ = UIViewAutoresizingNone;
    bool opaque_ = true;
    bool userInteractionEnabled_ = true;
    bool autoresizesSubviews_ = true;
    bool translatesAutoresizingMask_ = true;
    SubviewScan* scans_ = nullptr;  // innermost first
    size_t subviewsHoldingConstraints_ = 0;
    bool needsDisplay_ = true;
};

template <class T>
objc::Ref<T> UIView::create(CGRect frame) {
    return objc::static_ref_cast<T>(createOfClass(T::staticClass(), frame));
}
