/*
 * Keeps a layer's model values and the animation records attached to it. An animatable setter
 * compares first, hands the old value to noteAnimatableChange() under a key, and only then stores
 * the new one, so the model jumps to its final state while the start value is still known.
 * Position and size share the key "frame", because frame() is worked out from them and not stored.
 * Records enter through addAnimationRecord(), which takes keys away from older records; records
 * that are superseded or removed pass through stopRecords(), which completes a group when its last
 * one is gone.
 */
#include "uikit/CALayer.h"

#include "uikit/UIKitMessages.h"
#include "uikit/UIViewAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

using objc::Ref;

namespace uikit {

bool AnimationRecord::repeats() const { return options & UIViewAnimationOptionRepeat; }
bool AnimationRecord::autoreverses() const { return options & UIViewAnimationOptionAutoreverse; }

// The delay counts once and the way back doubles the duration: delay 0.5 and duration 1 with
// autoreverse give 2.5 seconds. Repeat overrides both.
double AnimationRecord::activeSpan() const {
    if (repeats()) return std::numeric_limits<double>::infinity();
    return delay + duration * (autoreverses() ? 2 : 1);
}

} // namespace uikit

// The class is defined once, on the first call. A C++ member answers messages only if it is added
// here under its selector.
objc::Class* CALayer::staticClass() {
    static objc::Class* cls = objc::defineClass<CALayer>("CALayer", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c, sdk::bounds, implementation<&CALayer::bounds>);
        addMethod(c, sdk::setBounds, implementation<&CALayer::setBounds>);
        addMethod(c, sdk::position, implementation<&CALayer::position>);
        addMethod(c, sdk::setPosition, implementation<&CALayer::setPosition>);
        addMethod(c, sdk::anchorPoint, implementation<&CALayer::anchorPoint>);
        addMethod(c, sdk::setAnchorPoint, implementation<&CALayer::setAnchorPoint>);
        addMethod(c, sdk::affineTransform, implementation<&CALayer::affineTransform>);
        addMethod(c, sdk::setAffineTransform, implementation<&CALayer::setAffineTransform>);
        addMethod(c, sdk::frame, implementation<&CALayer::frame>);
        addMethod(c, sdk::setFrame, implementation<&CALayer::setFrame>);
        addMethod(c, sdk::opacity, implementation<&CALayer::opacity>);
        addMethod(c, sdk::setOpacity, implementation<&CALayer::setOpacity>);
        addMethod(c, sdk::isHidden, implementation<&CALayer::isHidden>);
        addMethod(c, sdk::setHidden, implementation<&CALayer::setHidden>);
        addMethod(c, sdk::layerBackgroundColor, implementation<&CALayer::backgroundColor>);
        addMethod(c, sdk::setLayerBackgroundColor, implementation<&CALayer::setBackgroundColor>);
        addMethod(c, sdk::cornerRadius, implementation<&CALayer::cornerRadius>);
        addMethod(c, sdk::setCornerRadius, implementation<&CALayer::setCornerRadius>);
        addMethod(c, sdk::masksToBounds, implementation<&CALayer::masksToBounds>);
        addMethod(c, sdk::setMasksToBounds, implementation<&CALayer::setMasksToBounds>);
        addMethod(c, sdk::borderWidth, implementation<&CALayer::borderWidth>);
        addMethod(c, sdk::setBorderWidth, implementation<&CALayer::setBorderWidth>);
        addMethod(c, sdk::borderColor, implementation<&CALayer::borderColor>);
        addMethod(c, sdk::setBorderColor, implementation<&CALayer::setBorderColor>);
        addMethod(c, sdk::layerShadowColor, implementation<&CALayer::shadowColor>);
        addMethod(c, sdk::setLayerShadowColor, implementation<&CALayer::setShadowColor>);
        addMethod(c, sdk::shadowOpacity, implementation<&CALayer::shadowOpacity>);
        addMethod(c, sdk::setShadowOpacity, implementation<&CALayer::setShadowOpacity>);
        addMethod(c, sdk::shadowRadius, implementation<&CALayer::shadowRadius>);
        addMethod(c, sdk::setShadowRadius, implementation<&CALayer::setShadowRadius>);
        addMethod(c, sdk::shadowOffset, implementation<&CALayer::shadowOffset>);
        addMethod(c, sdk::setShadowOffset, implementation<&CALayer::setShadowOffset>);
        addMethod(c, sdk::mask, implementation<&CALayer::mask>);
        addMethod(c, sdk::setMask, implementation<&CALayer::setMask>);
        addMethod(c, sdk::contents, implementation<&CALayer::contents>);
        addMethod(c, sdk::setContents, implementation<&CALayer::setContents>);
        addMethod(c, sdk::contentsScale, implementation<&CALayer::contentsScale>);
        addMethod(c, sdk::setContentsScale, implementation<&CALayer::setContentsScale>);
        addMethod(c, sdk::shouldRasterize, implementation<&CALayer::shouldRasterize>);
        addMethod(c, sdk::setShouldRasterize, implementation<&CALayer::setShouldRasterize>);
        addMethod(c, sdk::rasterizationScale, implementation<&CALayer::rasterizationScale>);
        addMethod(c, sdk::setRasterizationScale, implementation<&CALayer::setRasterizationScale>);
        addMethod(c, sdk::allowsGroupOpacity, implementation<&CALayer::allowsGroupOpacity>);
        addMethod(c, sdk::setAllowsGroupOpacity, implementation<&CALayer::setAllowsGroupOpacity>);
        addMethod(c, sdk::removeAllAnimations, implementation<&CALayer::removeAllAnimations>);
    });
    return cls;
}

// The shadow colour starts as opaque black, not null, so setting an equal black later is no
// change.
CALayer::CALayer() : shadowColor_(CGColor::createGrey(0, 1)) {}

objc::Class* CABackdropLayer::staticClass() {
    static objc::Class* cls = objc::defineClass<CABackdropLayer>("CABackdropLayer", CALayer::staticClass(), [](objc::Class* c) {
        // Ties the instance variable's name to the C++ member, so code that looks it up by name
        // reaches blurRadius_.
        c->addIvar("_blurRadius", &CABackdropLayer::blurRadius_);
    });
    return cls;
}

// One call can note two changes: a new size under "frame", a new origin under "bounds". Both notes
// come before the assignment, since frame() reads bounds_.
void CALayer::setBounds(CGRect bounds) {
    if (bounds.size != bounds_.size) uikit::noteAnimatableChange(this, "frame", frame());
    if (bounds.origin != bounds_.origin) uikit::noteAnimatableChange(this, "bounds", bounds_);
    bounds_ = bounds;
}

void CALayer::setPosition(CGPoint position) {
    if (position == position_) return;
    uikit::noteAnimatableChange(this, "frame", frame());
    position_ = position;
}

// Notes no change, though the frame moves because the position stays: a 100 x 50 layer at (50, 25)
// whose anchor goes from (0.5, 0.5) to (0, 0) has its frame origin move from (0, 0) to (50, 25).
void CALayer::setAnchorPoint(CGPoint anchor) { anchorPoint_ = anchor; }

// Noted under "transform" alone, even though frame() changes with it.
void CALayer::setAffineTransform(CGAffineTransform transform) {
    if (transform == transform_) return;
    uikit::noteAnimatableChange(this, "transform", transform_);
    transform_ = transform;
}

CGRect CALayer::frame() const {
    // The bounds placed with their anchor on the position, transformed
    // around the anchor.
    CGSize size = bounds_.size;
    // The anchor is the origin of this space: 100 x 50 with a centred anchor starts at (-50, -25).
    CGRect local{{-anchorPoint_.x * size.width, -anchorPoint_.y * size.height}, size};
    CGAffineTransform t = transform_;
    // Without its translation a layer that is merely moved counts as untransformed and skips the
    // bounding box; the translation is added back below. The same layer turned by 90 degrees at
    // position (50, 25) gives a 50 x 100 box at (25, -25).
    t.tx = 0;
    t.ty = 0;
    CGRect box = CGAffineTransformIsIdentity(t) ? local : CGRectApplyAffineTransform(local, t);
    box.origin.x += position_.x + transform_.tx;
    box.origin.y += position_.y + transform_.ty;
    return box;
}

void CALayer::setFrame(CGRect frame) {
    // A negative width or height is turned positive first, with the origin moved to match.
    frame = CGRectStandardize(frame);
    CGSize size = frame.size;
    if (!CGAffineTransformIsIdentity(transform_)) {
        // The size whose transformed bounding box is the frame's size:
        // |a|w + |c|h = W and |b|w + |d|h = H. A transform that flattens
        // the layer leaves the bounds as they are.
        double a = std::fabs(transform_.a), b = std::fabs(transform_.b);
        double c = std::fabs(transform_.c), d = std::fabs(transform_.d);
        // At a scale of 2 a 200 x 100 frame gives det 4 and bounds of 100 x 50. A turn by 45
        // degrees makes all four magnitudes equal, so det is about 0 and the size is kept too:
        // such a box depends only on w + h.
        double det = a * d - b * c;
        if (std::fabs(det) > 1e-12)
            size = {(d * frame.size.width - c * frame.size.height) / det, (a * frame.size.height - b * frame.size.width) / det};
        else
            size = bounds_.size;
    }
    // Undoes the offsets frame() adds: a frame at (10, 20) of 100 x 50 with a centred anchor puts
    // the position at (60, 45), or (55, 45) if the transform moves by 5 in x.
    CGPoint position{frame.origin.x + anchorPoint_.x * frame.size.width - transform_.tx,
                     frame.origin.y + anchorPoint_.y * frame.size.height - transform_.ty};
    if (size == bounds_.size && position == position_) return;
    // `this->` is needed because the parameter hides the method. The bounds origin is left as it
    // is.
    uikit::noteAnimatableChange(this, "frame", this->frame());
    bounds_.size = size;
    position_ = position;
}

void CALayer::setOpacity(float opacity) {
    if (opacity == opacity_) return;
    // The key is "alpha", not the property's name, and the float is widened because AnimatedValue
    // holds numbers as double.
    uikit::noteAnimatableChange(this, "alpha", double(opacity_));
    opacity_ = opacity;
}

namespace {
// Compares by value, so an equal colour in another object is no change and the old object stays. A
// grey and a non-grey colour differ even with the same components.
bool sameColor(const CGColor* a, const CGColor* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->isGrey() == b->isGrey() && a->rgba() == b->rgba();
}
} // namespace

void CALayer::setBackgroundColor(CGColor* color) {
    if (sameColor(color, backgroundColor_)) return;
    uikit::noteAnimatableChange(this, "backgroundColor", Ref<objc::Object>(backgroundColor_));
    backgroundColor_ = color;
}

void CALayer::setCornerRadius(double radius) {
    if (radius == cornerRadius_) return;
    uikit::noteAnimatableChange(this, "cornerRadius", cornerRadius_);
    cornerRadius_ = radius;
}

void CALayer::setBorderWidth(double width) {
    if (width == borderWidth_) return;
    uikit::noteAnimatableChange(this, "borderWidth", borderWidth_);
    borderWidth_ = width;
}

void CALayer::setBorderColor(CGColor* color) {
    if (sameColor(color, borderColor_)) return;
    uikit::noteAnimatableChange(this, "borderColor", Ref<objc::Object>(borderColor_));
    borderColor_ = color;
}

void CALayer::setShadowColor(CGColor* color) {
    if (sameColor(color, shadowColor_)) return;
    uikit::noteAnimatableChange(this, "shadowColor", Ref<objc::Object>(shadowColor_));
    shadowColor_ = color;
}

void CALayer::setShadowOpacity(float opacity) {
    if (opacity == shadowOpacity_) return;
    uikit::noteAnimatableChange(this, "shadowOpacity", double(shadowOpacity_));
    shadowOpacity_ = opacity;
}

void CALayer::setShadowRadius(double radius) {
    if (radius == shadowRadius_) return;
    uikit::noteAnimatableChange(this, "shadowRadius", shadowRadius_);
    shadowRadius_ = radius;
}

void CALayer::setShadowOffset(CGSize offset) {
    if (offset == shadowOffset_) return;
    uikit::noteAnimatableChange(this, "shadowOffset", shadowOffset_);
    shadowOffset_ = offset;
}

void CALayer::setContents(objc::id contents) {
    // Compared by identity, unlike colours: another object with the same pixels counts as a
    // change.
    if (contents == contents_.get()) return;
    uikit::noteAnimatableChange(this, "contents", contents_);
    contents_ = contents;
}

// The newest record wins each key. If an older record animates "frame" and "alpha" and the new one
// "alpha", the older keeps running with "frame" only; had it "alpha" alone, it would be removed.
// The record must have a group.
void CALayer::addAnimationRecord(uikit::AnimationRecord record) {
    std::vector<uikit::AnimationRecord> superseded;
    for (auto it = animations_.begin(); it != animations_.end();) {
        auto& keys = it->keys;
        size_t before = keys.size();
        // Only the key list shrinks; the old start value stays in fromValues, so `keys` decides
        // what a record still animates.
        std::erase_if(keys, [&](const std::string& key) {
            return std::find(record.keys.begin(), record.keys.end(), key) != record.keys.end();
        });
        // Losing a single key marks the whole group as interrupted, even when the record stays.
        if (keys.size() != before) it->group->interrupted = true;
        // A record that had no keys to begin with is not superseded here.
        if (keys.empty() && before > 0) {
            superseded.push_back(std::move(*it));
            it = animations_.erase(it);
        } else {
            ++it;
        }
    }
    // Counted before the superseded records are stopped: if one of them belongs to the same group,
    // live goes 1, 2, 1 and the group does not complete too early.
    record.group->live += 1;
    record.group->layers.emplace_back(this);
    animations_.push_back(std::move(record));
    // Comes last because a completion may run any code, including code that changes this layer's
    // animations; by now the list is in its final state.
    stopRecords(std::move(superseded));
}

void CALayer::removeAllAnimations() {
    // The list is emptied and each group marked before any completion runs, so a completion that
    // adds a new animation does not lose it.
    std::vector<uikit::AnimationRecord> stopped = std::move(animations_);
    animations_.clear();
    for (auto& record : stopped) record.group->interrupted = true;
    stopRecords(std::move(stopped));
}

// Unlike stopRecords(), this leaves the group's live count alone and runs no completion.
void CALayer::detachGroup(const uikit::AnimationGroup* group) {
    std::erase_if(animations_, [&](const uikit::AnimationRecord& record) { return record.group.get() == group; });
}

// Takes records already removed from animations_, since a completion may change that list. Each
// record holds a share of its group, which keeps the group alive through the call.
void CALayer::stopRecords(std::vector<uikit::AnimationRecord> stopped) {
    // A group whose last record stopped early completes now, unfinished.
    for (auto& record : stopped) {
        // Balances the increment in addAnimationRecord(), so each record may pass through here
        // only once.
        record.group->live -= 1;
        if (record.group->live == 0) uikit::completeGroup(*record.group, false);
    }
}
