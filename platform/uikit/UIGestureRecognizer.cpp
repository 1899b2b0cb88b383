/*
 * Drives a gesture through its states and tells the targets about each step. The begin, move and
 * end calls do not write the state themselves: they send setState: through the runtime, so a
 * replaced setter sees the transitions, and the setter stores the state and then sends the
 * actions. Views, targets and delegates are held weakly, so they are locked before use and may
 * turn out to be gone. A played gesture runs begin, optional moves, end, then reset.
 */
#include "uikit/UIGestureRecognizer.h"

#include "uikit/UIKitMessages.h"

#include <algorithm>

using objc::Ref;

namespace {

// The C++ method returns nothing, while the message has to answer the receiver, hence a function
// of its own instead of the implementation<> wrapper.
Ref<UIGestureRecognizer> initWithTargetActionImp(objc::id self, objc::SEL, objc::id target, objc::SEL action) {
    auto* recognizer = static_cast<UIGestureRecognizer*>(self);
    recognizer->initWithTargetAction(target, action);
    return Ref<UIGestureRecognizer>(recognizer);
}

Ref<UIView> viewImp(objc::id self, objc::SEL) { return static_cast<UIGestureRecognizer*>(self)->view(); }

} // namespace

objc::Class* UIGestureRecognizer::staticClass() {
    // Defined once, on first use. Asking for the superclass in the arguments makes sure that it is
    // defined first.
    static objc::Class* cls =
        objc::defineClass<UIGestureRecognizer>("UIGestureRecognizer", objc::Object::staticClass(), [](objc::Class* c) {
            using objc::implementation;
            addMethod(c, sdk::initWithTargetAction, &initWithTargetActionImp);
            addMethod(c, sdk::addTargetAction, implementation<&UIGestureRecognizer::addTarget>);
            addMethod(c, sdk::removeTargetAction, implementation<&UIGestureRecognizer::removeTarget>);
            addMethod(c, sdk::gestureState, implementation<&UIGestureRecognizer::state>);
            addMethod(c, sdk::setGestureState, implementation<&UIGestureRecognizer::setState>);
            addMethod(c, sdk::delegate, implementation<&UIGestureRecognizer::delegate>);
            addMethod(c, sdk::setDelegate, implementation<&UIGestureRecognizer::setDelegate>);
            addMethod(c, sdk::view, &viewImp);
            addMethod(c, sdk::isEnabled, implementation<&UIGestureRecognizer::isEnabled>);
            addMethod(c, sdk::setEnabled, implementation<&UIGestureRecognizer::setEnabled>);
            addMethod(c, sdk::cancelsTouchesInView, implementation<&UIGestureRecognizer::cancelsTouchesInView>);
            addMethod(c, sdk::setCancelsTouchesInView, implementation<&UIGestureRecognizer::setCancelsTouchesInView>);
            addMethod(c, sdk::locationInView, implementation<&UIGestureRecognizer::locationInView>);
        });
    return cls;
}

void UIGestureRecognizer::initWithTargetAction(objc::id target, objc::SEL action) { addTarget(target, action); }

void UIGestureRecognizer::addTarget(objc::id target, objc::SEL action) {
    if (!target || !action) return;
    // A pair already present is not added twice, so one transition sends it once. A dead target
    // locks to null and cannot match, even if a new object now has its address.
    for (const auto& existing : targets_)
        if (existing.target.lock().get() == target && existing.action == action) return;
    targets_.push_back({target, action});
}

void UIGestureRecognizer::removeTarget(objc::id target, objc::SEL action) {
    // Null is a wildcard: (t, null) drops all of t's pairs, (null, null) drops every pair. Pairs
    // whose target has died go too, whatever the arguments.
    std::erase_if(targets_, [&](const Target& t) {
        Ref<objc::Object> current = t.target.lock();
        return !current || ((!target || current.get() == target) && (!action || t.action == action));
    });
}

void UIGestureRecognizer::setState(long state) {
    // Stored before anything is sent, so an action that asks for the state reads the new one.
    state_ = state;
    // Possible and Failed change the state silently. The old state is not compared, so repeated
    // Changed sends each time.
    bool sends = state == UIGestureRecognizerStateBegan || state == UIGestureRecognizerStateChanged ||
                 state == UIGestureRecognizerStateEnded || state == UIGestureRecognizerStateCancelled;
    if (!sends) return;
    // An action may release the last other reference to the recogniser; this one keeps it alive
    // until the loop ends.
    Ref<UIGestureRecognizer> keep(this);
    // Loops over a copy because an action may add or remove targets, which would invalidate the
    // iteration. A pair removed meanwhile is still sent in this round.
    for (const Target& t : std::vector(targets_))
        if (Ref<objc::Object> target = t.target.lock()) uikit::sendAction(target, t.action, this);
}

CGPoint UIGestureRecognizer::locationInView(UIView* view) {
    // The stored point is in the recogniser's own view's space, so that view does the converting.
    // When detached, the point comes back unconverted.
    Ref<UIView> own = this->view();
    if (!own) return location_;
    return objc::send(own, sdk::convertPointToView, location_, view);
}

bool UIGestureRecognizer::beginGesture(CGPoint location) {
    if (!enabled_ || !view()) return false;
    // Set before the delegate is asked, so that it can already query the location.
    location_ = location;
    Ref<objc::Object> delegate = this->delegate();
    // A delegate that does not implement the question counts as consenting.
    if (delegate && objc::respondsTo(delegate, sdk::gestureRecognizerShouldBegin) &&
        !objc::send(delegate, sdk::gestureRecognizerShouldBegin, this)) {
        objc::send(this, sdk::setGestureState, long(UIGestureRecognizerStateFailed));
        return false;
    }
    objc::send(this, sdk::setGestureState, long(UIGestureRecognizerStateBegan));
    return true;
}

void UIGestureRecognizer::moveGesture(CGPoint location) {
    // Only a running gesture moves; after a refused begin or an end, the location stays as it was.
    if (state_ != UIGestureRecognizerStateBegan && state_ != UIGestureRecognizerStateChanged) return;
    location_ = location;
    objc::send(this, sdk::setGestureState, long(UIGestureRecognizerStateChanged));
}

void UIGestureRecognizer::endGesture() {
    // If an action cancelled the gesture during Began, the state is no longer a running one and no
    // Ended follows.
    if (state_ != UIGestureRecognizerStateBegan && state_ != UIGestureRecognizerStateChanged) return;
    objc::send(this, sdk::setGestureState, long(UIGestureRecognizerStateEnded));
}

// Written directly, without the setter message, so no override or action runs.
void UIGestureRecognizer::reset() { state_ = UIGestureRecognizerStatePossible; }

objc::Class* UILongPressGestureRecognizer::staticClass() {
    static objc::Class* cls = objc::defineClass<UILongPressGestureRecognizer>(
        "UILongPressGestureRecognizer", UIGestureRecognizer::staticClass(), [](objc::Class* c) {
            using objc::implementation;
            addMethod(c, sdk::minimumPressDuration, implementation<&UILongPressGestureRecognizer::minimumPressDuration>);
            addMethod(c, sdk::setMinimumPressDuration, implementation<&UILongPressGestureRecognizer::setMinimumPressDuration>);
            addMethod(c, sdk::allowableMovement, implementation<&UILongPressGestureRecognizer::allowableMovement>);
            addMethod(c, sdk::setAllowableMovement, implementation<&UILongPressGestureRecognizer::setAllowableMovement>);
        });
    return cls;
}

bool UILongPressGestureRecognizer::pressAndHold(CGPoint location, double seconds) {
    // Both Began and Ended run actions that may drop the recogniser, and reset() still needs it.
    Ref<UILongPressGestureRecognizer> keep(this);
    bool recognised = false;
    // Asked through the runtime so that an override counts. Reaching the minimum is enough: with
    // 0.5, a hold of 0.5 is recognised and one of 0.4 fails.
    if (seconds < objc::send(this, sdk::minimumPressDuration)) {
        if (isEnabled() && view()) objc::send(this, sdk::setGestureState, long(UIGestureRecognizerStateFailed));
    } else if (beginGesture(location)) {
        endGesture();
        recognised = true;
    }
    reset();
    return recognised;
}
