/*
 * Implements a tree of views over layers: geometry, opacity, visibility and background go to the
 * CALayer that layer() makes on first use, while the tree, marks, constraints and recognisers stay
 * in the view. Changes mark a view and note it in its ancestors; layoutTree() then runs the
 * constraint pass from the leaves up and the layout pass from the root down, through marked
 * branches. Hooks such as layoutSubviews are sent as messages so that overrides run. Code that
 * changes subviews_ calls willChangeSubviews() first, because a pass may be walking that list.
 */
#include "uikit/UIView.h"

#include "foundation/NSArray.h"
#include "uikit/LayoutSolver.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>
#include <cmath>
#include <utility>

using objc::Ref;

namespace {

// Plain init goes through initWithFrame, so a subclass that overrides just initWithFrame is set up
// either way.
Ref<objc::Object> initImp(objc::id self, objc::SEL) { return objc::send(self, sdk::initWithFrame, CGRectZero); }
// The frame is set by message, so an overridden setFrame sees the first frame too. In the base
// setFrame() this is also what first creates the layer.
Ref<UIView> initWithFrameImp(objc::id self, objc::SEL, CGRect frame) {
    objc::send(self, sdk::setFrame, frame);
    return Ref<UIView>(static_cast<UIView*>(self));
}
// Registered on the metaclass, since layer() asks the class and not the view; a subclass overrides
// it to get another kind of layer.
objc::Class* layerClassImp(objc::id, objc::SEL) { return CALayer::staticClass(); }
Ref<CALayer> layerImp(objc::id self, objc::SEL) { return Ref<CALayer>(static_cast<UIView*>(self)->layer()); }

template <class T>
Ref<NSArray> arrayOf(const std::vector<Ref<T>>& items) {
    // The items are copied, so the array is a snapshot that later changes to the view do not
    // alter.
    return NSArray::with(std::vector<Ref<objc::Object>>(items.begin(), items.end()));
}
Ref<NSArray> subviewsImp(objc::id self, objc::SEL) { return arrayOf(static_cast<UIView*>(self)->subviews()); }
Ref<NSArray> constraintsImp(objc::id self, objc::SEL) { return arrayOf(static_cast<UIView*>(self)->constraints()); }
Ref<NSArray> recognizersImp(objc::id self, objc::SEL) { return arrayOf(static_cast<UIView*>(self)->gestureRecognizers()); }

template <void (UIView::*Each)(NSLayoutConstraint*)>
void eachConstraint(objc::id self, objc::SEL, NSArray* constraints) {
    if (!constraints) return;
    // The loop walks a copy of the items, so it holds even if the array changes meanwhile. Items
    // that are not constraints are skipped.
    for (const auto& item : std::vector(constraints->items()))
        if (auto* constraint = dynamic_cast<NSLayoutConstraint*>(item.get())) (static_cast<UIView*>(self)->*Each)(constraint);
}

// The superview is marked too, because its layout may depend on the size this view asks for.
void invalidateIntrinsicImp(objc::id self, objc::SEL) {
    auto* view = static_cast<UIView*>(self);
    view->setNeedsLayout();
    if (auto superview = view->superview()) superview->setNeedsLayout();
}

} // namespace

objc::Class* UIView::staticClass() {
    // Built on the first call and kept in the static. UIResponder's class is an argument, so the
    // superclass is defined before this one.
    static objc::Class* cls = objc::defineClass<UIView>("UIView", UIResponder::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c->metaclass(), sdk::layerClass, &layerClassImp);
        uikit::addAnimationMessages(c->metaclass());
        addMethod(c, objc::msg::init, &initImp);
        addMethod(c, sdk::initWithFrame, &initWithFrameImp);
        addMethod(c, sdk::layer, &layerImp);

        addMethod(c, sdk::frame, implementation<&UIView::frame>);
        addMethod(c, sdk::setFrame, implementation<&UIView::setFrame>);
        addMethod(c, sdk::bounds, implementation<&UIView::bounds>);
        addMethod(c, sdk::setBounds, implementation<&UIView::setBounds>);
        addMethod(c, sdk::center, implementation<&UIView::center>);
        addMethod(c, sdk::setCenter, implementation<&UIView::setCenter>);
        addMethod(c, sdk::transform, implementation<&UIView::transform>);
        addMethod(c, sdk::setTransform, implementation<&UIView::setTransform>);

        addMethod(c, sdk::alpha, implementation<&UIView::alpha>);
        addMethod(c, sdk::setAlpha, implementation<&UIView::setAlpha>);
        addMethod(c, sdk::isHidden, implementation<&UIView::isHidden>);
        addMethod(c, sdk::setHidden, implementation<&UIView::setHidden>);
        addMethod(c, sdk::backgroundColor, implementation<&UIView::backgroundColor>);
        addMethod(c, sdk::setBackgroundColor, implementation<&UIView::setBackgroundColor>);
        addMethod(c, sdk::tintColor, implementation<&UIView::tintColor>);
        addMethod(c, sdk::setTintColor, implementation<&UIView::setTintColor>);
        addMethod(c, sdk::tintColorDidChange, implementation<&UIView::tintColorDidChange>);
        addMethod(c, sdk::clipsToBounds, implementation<&UIView::clipsToBounds>);
        addMethod(c, sdk::setClipsToBounds, implementation<&UIView::setClipsToBounds>);
        addMethod(c, sdk::isOpaque, implementation<&UIView::isOpaque>);
        addMethod(c, sdk::setOpaque, implementation<&UIView::setOpaque>);
        addMethod(c, sdk::tag, implementation<&UIView::tag>);
        addMethod(c, sdk::setTag, implementation<&UIView::setTag>);
        addMethod(c, sdk::isUserInteractionEnabled, implementation<&UIView::isUserInteractionEnabled>);
        addMethod(c, sdk::setUserInteractionEnabled, implementation<&UIView::setUserInteractionEnabled>);
        addMethod(c, sdk::contentMode, implementation<&UIView::contentMode>);
        addMethod(c, sdk::setContentMode, implementation<&UIView::setContentMode>);
        addMethod(c, sdk::autoresizesSubviews, implementation<&UIView::autoresizesSubviews>);
        addMethod(c, sdk::setAutoresizesSubviews, implementation<&UIView::setAutoresizesSubviews>);
        addMethod(c, sdk::autoresizingMask, implementation<&UIView::autoresizingMask>);
        addMethod(c, sdk::setAutoresizingMask, implementation<&UIView::setAutoresizingMask>);

        addMethod(c, sdk::superview, implementation<&UIView::superview>);
        addMethod(c, sdk::subviews, &subviewsImp);
        addMethod(c, sdk::window, implementation<&UIView::window>);
        addMethod(c, sdk::addSubview, implementation<&UIView::addSubview>);
        addMethod(c, sdk::insertSubviewAtIndex, implementation<&UIView::insertSubviewAtIndex>);
        addMethod(c, sdk::insertSubviewBelowSubview, implementation<&UIView::insertSubviewBelowSubview>);
        addMethod(c, sdk::insertSubviewAboveSubview, implementation<&UIView::insertSubviewAboveSubview>);
        addMethod(c, sdk::removeFromSuperview, implementation<&UIView::removeFromSuperview>);
        addMethod(c, sdk::bringSubviewToFront, implementation<&UIView::bringSubviewToFront>);
        addMethod(c, sdk::sendSubviewToBack, implementation<&UIView::sendSubviewToBack>);
        addMethod(c, sdk::exchangeSubviewAtIndexWithSubviewAtIndex, implementation<&UIView::exchangeSubviews>);
        addMethod(c, sdk::viewWithTag, implementation<&UIView::viewWithTag>);
        addMethod(c, sdk::isDescendantOfView, implementation<&UIView::isDescendantOfView>);
        // Replaces the null answer inherited from UIResponder, so the chain continues through
        // controllers and superviews.
        addMethod(c, sdk::nextResponder, implementation<&UIView::nextResponder>);
        addMethod(c, sdk::willMoveToSuperview, implementation<&UIView::willMoveToSuperview>);
        addMethod(c, sdk::didMoveToSuperview, implementation<&UIView::didMoveToSuperview>);
        addMethod(c, sdk::willMoveToWindow, implementation<&UIView::willMoveToWindow>);
        addMethod(c, sdk::didMoveToWindow, implementation<&UIView::didMoveToWindow>);
        addMethod(c, sdk::willRemoveSubview, implementation<&UIView::willRemoveSubview>);
        addMethod(c, sdk::didAddSubview, implementation<&UIView::didAddSubview>);
        addMethod(c, sdk::convertPointToView, implementation<&UIView::convertPointToView>);
        addMethod(c, sdk::convertPointFromView, implementation<&UIView::convertPointFromView>);
        addMethod(c, sdk::convertRectToView, implementation<&UIView::convertRectToView>);
        addMethod(c, sdk::convertRectFromView, implementation<&UIView::convertRectFromView>);
        addMethod(c, sdk::hitTestWithEvent, implementation<&UIView::hitTest>);
        addMethod(c, sdk::pointInsideWithEvent, implementation<&UIView::pointInside>);

        addMethod(c, sdk::setNeedsLayout, implementation<&UIView::setNeedsLayout>);
        addMethod(c, sdk::layoutIfNeeded, implementation<&UIView::layoutIfNeeded>);
        addMethod(c, sdk::layoutSubviews, implementation<&UIView::layoutSubviews>);
        addMethod(c, sdk::setNeedsUpdateConstraints, implementation<&UIView::setNeedsUpdateConstraints>);
        addMethod(c, sdk::updateConstraintsIfNeeded, implementation<&UIView::updateConstraintsIfNeeded>);
        addMethod(c, sdk::updateConstraints, implementation<&UIView::updateConstraints>);
        addMethod(c, sdk::sizeThatFits, implementation<&UIView::sizeThatFits>);
        addMethod(c, sdk::sizeToFit, implementation<&UIView::sizeToFit>);
        addMethod(c, sdk::intrinsicContentSize, implementation<&UIView::intrinsicContentSize>);
        addMethod(c, sdk::invalidateIntrinsicContentSize, &invalidateIntrinsicImp);
        addMethod(c, sdk::setNeedsDisplay, implementation<&UIView::setNeedsDisplay>);
        addMethod(c, sdk::drawRect, implementation<&UIView::drawRect>);

        addMethod(c, sdk::constraints, &constraintsImp);
        addMethod(c, sdk::addConstraint, implementation<&UIView::addConstraint>);
        addMethod(c, sdk::addConstraints, &eachConstraint<&UIView::addConstraint>);
        addMethod(c, sdk::removeConstraint, implementation<&UIView::removeConstraint>);
        addMethod(c, sdk::removeConstraints, &eachConstraint<&UIView::removeConstraint>);
        addMethod(c, sdk::translatesAutoresizingMaskIntoConstraints, implementation<&UIView::translatesAutoresizingMaskIntoConstraints>);
        addMethod(c, sdk::setTranslatesAutoresizingMaskIntoConstraints,
                  implementation<&UIView::setTranslatesAutoresizingMaskIntoConstraints>);
        addMethod(c, sdk::gestureRecognizers, &recognizersImp);
        addMethod(c, sdk::addGestureRecognizer, implementation<&UIView::addGestureRecognizer>);
        addMethod(c, sdk::removeGestureRecognizer, implementation<&UIView::removeGestureRecognizer>);
    });
    return cls;
}

UIView::UIView() = default;
UIView::~UIView() = default;

Ref<UIView> UIView::createOfClass(objc::Class* cls, CGRect frame) {
    // The static cast below relies on this check: with another class it would treat an unrelated
    // object as a view.
    if (!cls || !cls->isSubclassOf(UIView::staticClass())) objc::fatal("UIView::createOfClass needs a UIView class");
    return objc::static_ref_cast<UIView>(objc::send(objc::send(cls, objc::msg::alloc), sdk::initWithFrame, frame));
}

// Creates the layer on first use, so geometry setters and getters can be called in any order after
// construction. The class comes from the `layerClass` message to the view's own class. If that
// answers null, or a class whose object is not a CALayer, a plain CALayer is used, so the result
// is not null.
CALayer* UIView::layer() {
    if (!layer_) {
        objc::Class* cls = objc::send(isa(), sdk::layerClass);
        Ref<objc::Object> made = cls ? objc::allocInit(cls) : nullptr;
        layer_ = objc::dynamic_ref_cast<CALayer>(made);
        if (!layer_) layer_ = objc::make<CALayer>();
        layer_->setView(this);
    }
    return layer_.get();
}

// UIView: geometry.

void UIView::setFrame(CGRect frame) {
    // The old size has to be read before the layer changes: boundsSizeChanged() compares with it,
    // and resizeSubviews() works out its shares from it.
    CGSize oldSize = bounds().size;
    layer()->setFrame(frame);
    boundsSizeChanged(oldSize);
}

void UIView::setBounds(CGRect bounds) {
    CGSize oldSize = this->bounds().size;
    // Standardizing turns a negative size into the same area with a positive one: origin x 10 with
    // width -10 becomes origin x 0 with width 10.
    layer()->setBounds(CGRectStandardize(bounds));
    boundsSizeChanged(oldSize);
}

// Moving the centre leaves the size of the bounds alone, so no layout is marked.
void UIView::setCenter(CGPoint center) { layer()->setPosition(center); }

void UIView::setTransform(CGAffineTransform transform) { layer()->setAffineTransform(transform); }

// A change of origin alone, such as scrolling, stops here. With a new size the view is marked for
// a later layout, but the subviews are resized at once.
void UIView::boundsSizeChanged(CGSize oldSize) {
    if (bounds().size == oldSize) return;
    setNeedsLayout();
    if (autoresizesSubviews_) resizeSubviews(oldSize);
}

void UIView::resizeSubviews(CGSize oldSize) {
    CGSize newSize = bounds().size;
    // Each flexible part of an axis takes a share of the change in
    // proportion to its current length, as the platform distributes it.
    auto resizeAxis = [](double& origin, double& length, double oldSuper, double newSuper, bool flexStart, bool flexLength,
                         bool flexEnd) {
        double delta = newSuper - oldSuper;
        if (delta == 0 || !(flexStart || flexLength || flexEnd)) return;
        // Both margins are measured before anything moves. Example: the superview grows from 100
        // to 140 around a subview at 20 with length 60, so the margins are 20 and 20. With both
        // margins flexible, total is 40 and each takes 40 * 20 / 40 = 20, giving an origin of 40.
        // With just the length flexible it takes all 40 and becomes 100.
        double start = origin, end = oldSuper - origin - length;
        double total = (flexStart ? start : 0) + (flexLength ? length : 0) + (flexEnd ? end : 0);
        int parts = int(flexStart) + int(flexLength) + int(flexEnd);
        auto share = [&](bool flexible, double part) {
            if (!flexible) return 0.0;
            // When the flexible parts add up to nothing there are no proportions to follow, and
            // the change is split evenly. This also avoids a division by zero: two empty parts and
            // a change of 100 get 50 each.
            return total > 0 ? delta * part / total : delta / parts;
        };
        origin += share(flexStart, start);
        // The end margin is not stored anywhere; its share is what the origin and the length leave
        // over.
        length += share(flexLength, length);
    };
    // The loop runs over a copy because a subclass's setFrame may add or remove subviews.
    for (const auto& sub : std::vector(subviews_)) {
        unsigned long mask = sub->autoresizingMask_;
        // A view that does not translate its mask is left for constraints to place.
        if (mask == UIViewAutoresizingNone || !sub->translatesAutoresizingMask_) continue;
        CGRect frame = sub->frame();
        resizeAxis(frame.origin.x, frame.size.width, oldSize.width, newSize.width, mask & UIViewAutoresizingFlexibleLeftMargin,
                   mask & UIViewAutoresizingFlexibleWidth, mask & UIViewAutoresizingFlexibleRightMargin);
        resizeAxis(frame.origin.y, frame.size.height, oldSize.height, newSize.height, mask & UIViewAutoresizingFlexibleTopMargin,
                   mask & UIViewAutoresizingFlexibleHeight, mask & UIViewAutoresizingFlexibleBottomMargin);
        // Through setFrame the new size reaches the subview's own subviews in the same way, level
        // by level.
        objc::send(sub, sdk::setFrame, frame);
    }
}

// UIView: appearance.

void UIView::setAlpha(double alpha) { layer()->setOpacity(static_cast<float>(alpha)); }

void UIView::setHidden(bool hidden) { layer()->setHidden(hidden); }

void UIView::setBackgroundColor(UIColor* color) {
    backgroundColor_ = color;
    layer()->setBackgroundColor(color ? color->cgColor().get() : nullptr);
}

// The nearest tint wins, starting with the view's own; if no view up to the root has one, the
// system blue is used.
Ref<UIColor> UIView::tintColor() {
    for (Ref<UIView> view(this); view; view = view->superview())
        if (view->tintColor_) return view->tintColor_;
    static const Ref<UIColor> systemTint = UIColor::rgb(0, 122.0 / 255, 1, 1);
    return systemTint;
}

// A subview with its own tint is left out together with everything below it, since its colour does
// not change. Setting null makes this view inherit again. The pending list holds references, so
// views waiting in it survive whatever the callbacks remove.
void UIView::setTintColor(UIColor* color) {
    tintColor_ = color;
    // Views that inherit their tint hear about the change too.
    std::vector<Ref<UIView>> pending{Ref<UIView>(this)};
    while (!pending.empty()) {
        Ref<UIView> view = pending.back();
        pending.pop_back();
        objc::send(view, sdk::tintColorDidChange);
        for (const auto& sub : view->subviews_)
            if (!sub->tintColor_) pending.push_back(sub);
    }
}

// UIView: hierarchy.

Ref<UIWindow> UIView::window() const {
    const UIView* top = this;
    for (Ref<UIView> up = superview(); up; up = up->superview()) top = up.get();
    if (!objc::isKindOf(top, UIWindow::staticClass())) return nullptr;
    return Ref<UIWindow>(static_cast<UIWindow*>(const_cast<UIView*>(top)));
}

// Answers subviews_.size() when the view is not a direct subview. Callers test for that or make
// sure of membership first, because erasing at that index would be out of range.
size_t UIView::indexOf(const UIView* view) const {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ref<UIView>& sub) { return sub.get() == view; });
    return static_cast<size_t>(it - subviews_.begin());
}

// For a view that is already a subview this moves it to the front: insertSubview() takes it out
// first and then limits the index to the new end.
void UIView::addSubview(UIView* view) { insertSubview(view, subviews_.size()); }

void UIView::insertSubviewAtIndex(UIView* view, long index) {
    insertSubview(view, index < 0 ? 0 : static_cast<size_t>(index));
}

// Example with [A, B, C] and A put below C: C is at 2, drops to 1 once A is taken out, and the
// result is [B, A, C]. A sibling that is not a subview here puts the view in front.
void UIView::insertSubviewBelowSubview(UIView* view, UIView* sibling) {
    size_t at = indexOf(sibling);
    if (at == subviews_.size()) return addSubview(view);
    // Moving a view that sits below the sibling shifts the sibling down one.
    if (view && view->superview().get() == this && indexOf(view) < at) --at;
    insertSubview(view, at);
}

// The same correction applies: in [A, B, C], A put above B finds B at 1, lowers that to 0 and
// inserts at 1, giving [B, A, C].
void UIView::insertSubviewAboveSubview(UIView* view, UIView* sibling) {
    size_t at = indexOf(sibling);
    if (at == subviews_.size()) return addSubview(view);
    if (view && view->superview().get() == this && indexOf(view) < at) --at;
    insertSubview(view, at + 1);
}

// The shared path of the insert, add and reorder methods. Null and the view itself are ignored,
// and a view that contains this one is refused, since the tree would become a loop and walks up to
// the root would not end.
void UIView::insertSubview(UIView* view, size_t index) {
    if (!view || view == this) return;
    if (isDescendantOfView(view)) {
        objc::platformLog("UIView: refusing to add a view to its own descendant");
        return;
    }
    // Taking the view out of its old list may drop the last reference to it, so one is held until
    // the end.
    Ref<UIView> keep(view);
    if (view->superview().get() == this) {
        // Reordering among the same siblings sends no move callbacks.
        willChangeSubviews();
        subviews_.erase(subviews_.begin() + static_cast<long>(indexOf(view)));
        // The limit is applied after the erase. With three views, moving one to index 3 leaves two
        // in the list, and it goes in at 2.
        subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), keep);
        setNeedsLayout();
        return;
    }
    // Both windows are read before anything moves; they decide whether the subtree hears about a
    // window change. A move within one window sends no window callbacks.
    Ref<UIWindow> oldWindow = view->window();
    Ref<UIWindow> newWindow = window();
    objc::send(view, sdk::willMoveToSuperview, this);
    if (oldWindow != newWindow) view->sendWillMoveToWindow(newWindow);
    // The old superview hears willRemoveSubview, but the view itself gets no separate move to
    // null: it sees a single move from the old parent to the new one.
    view->detachFromSuperview();
    willChangeSubviews();
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), keep);
    view->superview_ = this;
    // The count tells how many direct subviews hold constraints of their own.
    // detachFromSuperview(), addConstraint() and removeConstraint() adjust it too, and these
    // places must stay in balance.
    if (!view->constraints_.empty()) ++subviewsHoldingConstraints_;
    // What the view and its subtree still need is now pending in this tree
    // (before the move callbacks, which may run a pass).
    if (view->layoutMarks_.self || view->layoutMarks_.below) view->markAncestors(&UIView::layoutMarks_);
    if (view->constraintMarks_.self || view->constraintMarks_.below) view->markAncestors(&UIView::constraintMarks_);
    if (oldWindow != newWindow) view->sendDidMoveToWindow();
    objc::send(view, sdk::didMoveToSuperview);
    objc::send(this, sdk::didAddSubview, view);
    setNeedsLayout();
}

// Takes the view out of its parent without telling the view itself; the callers send the move
// callbacks. They must also hold a reference, because the erase may drop the last one while
// members are still used after it.
void UIView::detachFromSuperview() {
    Ref<UIView> parent = superview();
    if (!parent) return;
    // Sent while the view is still in the list, so the parent can still find it there.
    objc::send(parent, sdk::willRemoveSubview, this);
    // The end of a pass reads the marks of each noted view, so one that leaves must not stay on
    // the parent's lists.
    parent->layoutMarks_.forget(this);
    parent->constraintMarks_.forget(this);
    parent->willChangeSubviews();
    parent->subviews_.erase(parent->subviews_.begin() + static_cast<long>(parent->indexOf(this)));
    if (!constraints_.empty()) --parent->subviewsHoldingConstraints_;
    parent->setNeedsLayout();
    superview_ = nullptr;
}

// The order is will-superview, will-window, the removal, did-window, did-superview, with the
// window pair sent just when there was a window. If a callback already took the view out,
// detachFromSuperview() finds no parent and does nothing.
void UIView::removeFromSuperview() {
    if (!superview()) return;
    Ref<UIView> keep(this);
    Ref<UIWindow> oldWindow = window();
    objc::send(this, sdk::willMoveToSuperview, nullptr);
    if (oldWindow) sendWillMoveToWindow(nullptr);
    detachFromSuperview();
    if (oldWindow) sendDidMoveToWindow();
    objc::send(this, sdk::didMoveToSuperview);
}

// The view hears first, then its subtree. Copies of the lists are walked here and in
// sendDidMoveToWindow(), since callbacks may change the subviews.
void UIView::sendWillMoveToWindow(UIWindow* to) {
    objc::send(this, sdk::willMoveToWindow, to);
    for (const auto& sub : std::vector(subviews_)) sub->sendWillMoveToWindow(to);
}

void UIView::sendDidMoveToWindow() {
    objc::send(this, sdk::didMoveToWindow);
    for (const auto& sub : std::vector(subviews_)) sub->sendDidMoveToWindow();
}

// Ends in the reordering branch of insertSubview(), so no move callbacks are sent. A view that is
// not a direct subview is ignored.
void UIView::bringSubviewToFront(UIView* view) {
    if (!view || view->superview().get() != this) return;
    insertSubview(view, subviews_.size());
}

void UIView::sendSubviewToBack(UIView* view) {
    if (!view || view->superview().get() != this) return;
    insertSubview(view, 0);
}

void UIView::exchangeSubviews(long first, long second) {
    long count = static_cast<long>(subviews_.size());
    // An index out of range leaves the order as it is. A negative one must be caught before the
    // cast to size_t, which would make it huge.
    if (first < 0 || second < 0 || first >= count || second >= count) return;
    willChangeSubviews();
    std::swap(subviews_[static_cast<size_t>(first)], subviews_[static_cast<size_t>(second)]);
}

// Searches depth first, this view before its subviews and back to front among them, so with
// duplicate tags the first one met is returned.
Ref<UIView> UIView::viewWithTag(long tag) {
    if (tag_ == tag) return Ref<UIView>(this);
    for (const auto& sub : subviews_)
        if (Ref<UIView> found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

// A view counts as its own descendant. insertSubview() uses this on itself to detect a loop.
bool UIView::isDescendantOfView(UIView* view) const {
    if (!view) return false;
    if (view == this) return true;
    for (Ref<UIView> up = superview(); up; up = up->superview())
        if (up.get() == view) return true;
    return false;
}

Ref<objc::Object> UIView::nextResponder() const {
    // The controller is held weakly, so once it is gone the chain goes straight on to the
    // superview.
    if (Ref<UIViewController> controller = viewController_.lock()) return controller;
    return superview();
}

void UIView::setViewController(UIViewController* controller) { viewController_ = controller; }

// UIView: coordinates.

CGPoint UIView::toSuperview(CGPoint p) {
    CALayer* l = layer();
    CGRect b = l->bounds();
    CGPoint anchor = l->anchorPoint();
    CGPoint local{p.x - (b.origin.x + anchor.x * b.size.width), p.y - (b.origin.y + anchor.y * b.size.height)};
    CGPoint moved = CGPointApplyAffineTransform(local, l->affineTransform());
    return {moved.x + l->position().x, moved.y + l->position().y};
}

// Undoes toSuperview() with the steps reversed: position off, inverse transform, anchor back on.
// In the example there, (10, 15) returns to (0, 0).
CGPoint UIView::fromSuperview(CGPoint p) {
    CALayer* l = layer();
    CGRect b = l->bounds();
    CGPoint anchor = l->anchorPoint();
    CGPoint local = CGPointApplyAffineTransform({p.x - l->position().x, p.y - l->position().y},
                                                CGAffineTransformInvert(l->affineTransform()));
    return {local.x + b.origin.x + anchor.x * b.size.width, local.y + b.origin.y + anchor.y * b.size.height};
}

namespace {

// The chain from a view up to its root, the view first.
std::vector<Ref<UIView>> ancestry(UIView* view) {
    std::vector<Ref<UIView>> chain;
    for (Ref<UIView> v(view); v; v = v->superview()) chain.push_back(v);
    return chain;
}

} // namespace

// The two chains are joined at their roots, so the result has meaning when both views are in the
// same tree.
CGPoint UIView::convertPointToView(CGPoint point, UIView* view) {
    // Up to the root's space, then down to the target's. A nil target is
    // the root (the window when there is one).
    std::vector<Ref<UIView>> up = ancestry(this);
    // The loop stops before the root, whose own position must not be applied: the shared space is
    // the inside of the root.
    for (size_t i = 0; i + 1 < up.size(); ++i) point = up[i]->toSuperview(point);
    if (!view) return point;
    std::vector<Ref<UIView>> down = ancestry(view);
    // Starts just below the root and ends at the target. For a chain of view, parent and root, i
    // takes the values 1 and 0, so the parent's step comes before the view's.
    for (size_t i = down.size() - 1; i-- > 0;) point = down[i]->fromSuperview(point);
    return point;
}

// With a null view the point is already in the root's space and needs just the way down; otherwise
// the two views swap roles.
CGPoint UIView::convertPointFromView(CGPoint point, UIView* view) {
    if (!view) {
        std::vector<Ref<UIView>> down = ancestry(this);
        for (size_t i = down.size() - 1; i-- > 0;) point = down[i]->fromSuperview(point);
        return point;
    }
    return view->convertPointToView(point, this);
}

namespace {
template <class Convert>
CGRect convertCorners(CGRect rect, Convert convert) {
    // The result is the upright box around the four converted corners, since a rotated rectangle
    // is not a CGRect. A 10 x 20 rectangle turned by 90 degrees gives a 20 x 10 box; one turned by
    // 45 degrees gives a box larger than the rectangle.
    rect = CGRectStandardize(rect);
    CGPoint corners[4] = {rect.origin,
                          {rect.origin.x + rect.size.width, rect.origin.y},
                          {rect.origin.x, rect.origin.y + rect.size.height},
                          {rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (CGPoint corner : corners) {
        CGPoint p = convert(corner);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}
} // namespace

CGRect UIView::convertRectToView(CGRect rect, UIView* view) {
    return convertCorners(rect, [&](CGPoint p) { return convertPointToView(p, view); });
}

CGRect UIView::convertRectFromView(CGRect rect, UIView* view) {
    return convertCorners(rect, [&](CGPoint p) { return convertPointFromView(p, view); });
}

// Looks for the deepest view under the point, which is in this view's own coordinates. Null means
// that neither this view nor anything below it takes the touch.
Ref<UIView> UIView::hitTest(CGPoint point, objc::id event) {
    if (isHidden() || alpha() < 0.01 || !userInteractionEnabled_) return nullptr;
    // This comes before the subviews, so the part of a subview that sticks out of its parent gets
    // no touches unless pointInside is overridden.
    if (!objc::send(this, sdk::pointInsideWithEvent, point, event)) return nullptr;
    // The last subview is drawn in front, so it is asked first. Each gets the point in its own
    // coordinates.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        Ref<UIView> sub = *it;
        if (Ref<UIView> hit = objc::send(sub, sdk::hitTestWithEvent, sub->fromSuperview(point), event)) return hit;
    }
    return Ref<UIView>(this);
}

bool UIView::pointInside(CGPoint point, objc::id) { return CGRectContainsPoint(bounds(), point); }

// UIView: layout.

void UIView::setNeedsLayout() {
    layoutMarks_.self = true;
    markAncestors(&UIView::layoutMarks_);
}

void UIView::setNeedsUpdateConstraints() {
    constraintMarks_.self = true;
    markAncestors(&UIView::constraintMarks_);
}

// Leaves a trail from the marked view to the root, so a pass can find it without reading the whole
// tree.
void UIView::markAncestors(PassMarks UIView::*marks) {
    Ref<UIView> marked(this);
    for (Ref<UIView> up = superview(); up; marked = up, up = up->superview()) {
        PassMarks& above = (*up).*marks;
        above.note(marked.get());
        // If the ancestor was already marked, the trail above it exists and the walk can stop. The
        // note must come first: a second marked subview of the same parent would otherwise be
        // missing from its list.
        if (above.below) return;
        above.below = true;
    }
}

void UIView::PassMarks::note(UIView* subview) {
    // Beyond this many the pass reads every subview anyway.
    constexpr size_t kMostNoted = 16;
    // A view is listed once however often it is marked, and nothing is listed after an overflow
    // until passOverSubviews() resets the flag.
    if (tooMany || isNoted(subview)) return;
    // The seventeenth different subview sets the flag and empties the list, because a partial list
    // would make the pass miss views.
    if (noted.size() == kMostNoted) {
        tooMany = true;
        noted.clear();
        return;
    }
    noted.push_back(subview);
}

void UIView::layoutIfNeeded() { layoutTree(this); }

void UIView::layoutTree(UIView* root) {
    if (!root) return;
    Ref<UIView> keep(root);
    // Constraints are brought up to date first, since the layout pass solves them.
    root->updateConstraintsPass();
    root->layoutPass();
}

// Runs bottom up: the subviews update their constraints before this view does.
void UIView::updateConstraintsPass() {
    // Cleared before the walk, so a mark made while it runs sets the flag again and is kept for a
    // later pass.
    constraintMarks_.below = false;
    passOverSubviews(&UIView::constraintMarks_, &UIView::updateConstraintsPass);
    if (!constraintMarks_.self) return;
    // Cleared before the message, so a view that marks itself inside updateConstraints stays
    // marked. Clearing it afterwards would lose that request.
    constraintMarks_.self = false;
    objc::send(this, sdk::updateConstraints);
}

void UIView::updateConstraintsIfNeeded() { updateConstraintsPass(); }

// Runs top down: a view solves its constraints and lays out its subviews before they lay out their
// own, because their sizes may come from it.
void UIView::layoutPass() {
    if (layoutMarks_.self) {
        // Cleared first for the same reason as in updateConstraintsPass(): a request made during
        // the layout stays for another pass.
        layoutMarks_.self = false;
        // Views below that this layout marks stop their marking here: the
        // pass comes to them next.
        layoutMarks_.below = true;
        uikit::solveConstraints(this);
        objc::send(this, sdk::layoutSubviews);
    }
    // Cleared once the view's own layout is done and before the subviews run, so marks made during
    // their passes travel up to the root again.
    layoutMarks_.below = false;
    passOverSubviews(&UIView::layoutMarks_, &UIView::layoutPass);
}

// One walk over a view's subviews, which survives changes to the list. Walks in progress form a
// linked list through the stack, newest first, and the list is copied just when it is about to
// change, so an undisturbed walk copies nothing. Scans must end in reverse order of their start,
// which their scopes ensure, and cannot be copied because the view points at them.
struct UIView::SubviewScan {
    explicit SubviewScan(UIView* view) : view(view), next(view->scans_) { view->scans_ = this; }
    ~SubviewScan() { view->scans_ = next; }
    SubviewScan(const SubviewScan&) = delete;
    SubviewScan& operator=(const SubviewScan&) = delete;
    // The answer switches from the live list to the copy during a walk, so it must be asked for
    // again at each step and not kept.
    const std::vector<Ref<UIView>>& subviews() const { return copied ? before : view->subviews_; }

    UIView* view;
    SubviewScan* next;
    bool copied = false;
    std::vector<Ref<UIView>> before;
};

// Must run before a change to subviews_, while the old list is intact. The loop can stop at the
// first scan that has its copy: the scans behind it are older, were already running when that copy
// was made, and got theirs then.
void UIView::willChangeSubviews() {
    for (SubviewScan* scan = scans_; scan && !scan->copied; scan = scan->next) {
        scan->before = subviews_;
        scan->copied = true;
    }
}

void UIView::passOverSubviews(PassMarks UIView::*marks, void (UIView::*pass)()) {
    // Restored on the way out, also when a pass started again from inside
    // this one (or an exception) leaves through here.
    struct Walking {
        bool& flag;
        // Sets the flag and remembers its old value, which tells whether this call runs inside
        // another pass over the same view.
        bool was = std::exchange(flag, true);
        ~Walking() { flag = was; }
    } walking{(this->*marks).walking};
    PassMarks& own = this->*marks;
    // A pass started again from inside this one reads every subview: the
    // views the outer one is walking through are marked only as walking.
    // When too many were marked to list, this pass reads every subview
    // and lists afresh what is marked while it runs.
    bool byNote = !walking.was && !own.tooMany;
    if (!walking.was && own.tooMany) {
        own.tooMany = false;
        own.noted.clear();
    }
    // Each subview visited stays alive through its pass: it is held by
    // the subviews or, once they change, by the scan's copy of them.
    SubviewScan scan(this);
    // Once the list changes, the copy keeps indices steady, so no view is skipped or visited
    // twice. A view added during the walk is not visited by it; its marks stay for a later pass.
    for (size_t i = 0; i < scan.subviews().size(); ++i) {
        // The copy may hold views that have left, which the list forgot;
        // and the list may overflow while the pass runs.
        if (scan.copied || own.tooMany) byNote = false;
        UIView* sub = scan.subviews()[i].get();
        // The shortcut that notes pay for: a subview not on the list is passed over without
        // reading its marks.
        if (byNote && !own.isNoted(sub)) continue;
        if ((sub->*marks).any()) (sub->*pass)();
    }
    // Views that were dealt with leave the list, while those marked again during the walk stay on
    // it for the next pass.
    std::erase_if(own.noted, [marks](UIView* sub) { return !(sub->*marks).any(); });
}

// The default answer is the present size, so sizeToFit() changes nothing unless a subclass
// overrides this.
CGSize UIView::sizeThatFits(CGSize) { return bounds().size; }

void UIView::sizeToFit() {
    CGRect frame = this->frame();
    CGSize size = objc::send(this, sdk::sizeThatFits, bounds().size);
    objc::send(this, sdk::setFrame, CGRect{frame.origin, size});
}

// UIView: constraints and gesture recognisers.

void UIView::addConstraint(NSLayoutConstraint* constraint) {
    if (!constraint) return;
    if (std::find(constraints_.begin(), constraints_.end(), Ref<NSLayoutConstraint>(constraint)) != constraints_.end()) return;
    if (Ref<UIView> owner = constraint->owner(); owner && owner.get() != this) owner->removeConstraint(constraint);
    constraints_.emplace_back(constraint);
    // The parent counts views, not constraints, so it is told just on the step from none to one;
    // removeConstraint() does the reverse on the step back to none.
    if (constraints_.size() == 1)
        if (Ref<UIView> parent = superview()) ++parent->subviewsHoldingConstraints_;
    constraint->setOwner(this);
    setNeedsLayout();
}

void UIView::removeConstraint(NSLayoutConstraint* constraint) {
    auto it = std::find(constraints_.begin(), constraints_.end(), Ref<NSLayoutConstraint>(constraint));
    if (it == constraints_.end()) return;
    // The list may hold the last reference, and the constraint is still needed after the erase to
    // clear its owner.
    Ref<NSLayoutConstraint> keep = *it;
    constraints_.erase(it);
    if (constraints_.empty())
        if (Ref<UIView> parent = superview()) --parent->subviewsHoldingConstraints_;
    keep->setOwner(nullptr);
    setNeedsLayout();
}

void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool on) {
    translatesAutoresizingMask_ = on;
    // The superview is marked because it places this view, by mask or by constraints.
    if (Ref<UIView> parent = superview()) parent->setNeedsLayout();
}

void UIView::addGestureRecognizer(UIGestureRecognizer* recognizer) {
    if (!recognizer) return;
    // Held before the previous view lets go, since that view may have had the last reference.
    Ref<UIGestureRecognizer> keep(recognizer);
    if (Ref<UIView> previous = recognizer->view(); previous && previous.get() != this)
        objc::send(previous, sdk::removeGestureRecognizer, recognizer);
    if (std::find(recognizers_.begin(), recognizers_.end(), keep) == recognizers_.end()) recognizers_.push_back(keep);
    // Comes last because removal from the previous view sets the recogniser's view to null.
    recognizer->setView(this);
}

void UIView::removeGestureRecognizer(UIGestureRecognizer* recognizer) {
    auto it = std::find(recognizers_.begin(), recognizers_.end(), Ref<UIGestureRecognizer>(recognizer));
    if (it == recognizers_.end()) return;
    // Done before the erase, which may release the recogniser.
    recognizer->setView(nullptr);
    recognizers_.erase(it);
}
