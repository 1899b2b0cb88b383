#pragma once
// UIGestureRecognizer: a state machine that sends its target/action pairs
// (through the runtime) when its gesture begins, changes and ends. The view
// it is added to holds it; it holds its view, targets and delegate weakly.
// Touches do not exist here: whoever plays the user drives a recogniser
// with `beginGesture` and `endGesture` (UILongPressGestureRecognizer has a
// press-and-hold helper).

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"

#include <vector>

class UIView;

enum UIGestureRecognizerState : long {
    UIGestureRecognizerStatePossible = 0,
    UIGestureRecognizerStateBegan = 1,
    UIGestureRecognizerStateChanged = 2,
    UIGestureRecognizerStateEnded = 3,
    UIGestureRecognizerStateCancelled = 4,
    UIGestureRecognizerStateFailed = 5,
    UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded,
};

class UIGestureRecognizer : public objc::Object {
public:
    static objc::Class* staticClass();

    // initWithTarget:action:; a nil target adds no pair.
    void initWithTargetAction(objc::id target, objc::SEL action);
    void addTarget(objc::id target, objc::SEL action);
    void removeTarget(objc::id target, objc::SEL action);

    long state() const { return state_; }
    // Entering Began, Changed, Ended or Cancelled sends the actions.
    void setState(long state);
    objc::Ref<objc::Object> delegate() const { return delegate_.lock(); }
    void setDelegate(objc::id delegate) { delegate_ = delegate; }
    objc::Ref<UIView> view() const { return view_.lock(); }
    void setView(UIView* view) { view_ = view; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    // Where the gesture is, in the given view's space (nil: the window).
    CGPoint locationInView(UIView* view);

    // Playing the user. Begins at a point in the recogniser's view: false
    // when disabled, not attached, or the delegate's
    // gestureRecognizerShouldBegin: answers NO (the state becomes Failed).
    bool beginGesture(CGPoint location);
    void moveGesture(CGPoint location);
    void endGesture();
    // Back to Possible, ready for the next gesture.
    void reset();

private:
    struct Target {
        objc::Weak<objc::Object> target;
        objc::SEL action;
    };
    std::vector<Target> targets_;
    objc::Weak<objc::Object> delegate_;
    objc::Weak<UIView> view_;
    CGPoint location_;
    long state_ = UIGestureRecognizerStatePossible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    static objc::Class* staticClass();

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

    // A finger held still at `location` for `seconds`: recognised (Began
    // then Ended, each sending the actions) when the hold reaches the
    // minimum press duration, else Failed without any action. Answers
    // whether it was recognised; the recogniser is reset afterwards.
    bool pressAndHold(CGPoint location, double seconds);

private:
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
};
