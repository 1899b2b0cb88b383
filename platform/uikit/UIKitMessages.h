/*
 * Ties selector strings to C++ signatures, so that a send is checked by the compiler while
 * dispatch still goes by selector. The same constants serve both ends: a class registers its
 * implementation under one with addMethod, and callers pass it to objc::send with the receiver and
 * arguments. A signature here therefore has to match both the implementation and the callers. Some
 * selectors appear under two constants with different types, and the receiver's class decides
 * which one is right. Objects are passed in as plain pointers and come back in a Ref, apart from
 * the class pointer of layerClass.
 */
#pragma once
// The messages UIKit's views, layers, controls, gesture recognisers, view
// controllers, constraints, screen and device answer. Platform code and the
// module call them through objc::send, so replacements installed later see
// every call. Scalar types are the platform's: CGFloat is double, float
// stays float (layer opacities, slider values, battery level), NSInteger is
// long, NSUInteger (options, states, control events) is unsigned long.
// Colours, images and fonts have their messages in UIGraphicsMessages.h.

#include "foundation/FoundationMessages.h"
#include "objc/Message.h"
#include "quartz/CGColor.h"
#include "quartz/CGGeometry.h"
#include "uikit/CALayer.h"
#include "uikit/NSLayoutConstraint.h"
#include "uikit/UIButton.h"
#include "uikit/UIControl.h"
#include "uikit/UIDevice.h"
#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"
#include "uikit/UISlider.h"
#include "uikit/UIView.h"
#include "uikit/UIViewAnimation.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"

#include <functional>

namespace sdk {

using objc::Message;
using objc::Ref;

// UIView, class side.
inline const Message<objc::Class*()> layerClass{"layerClass"};
// The four doubles are duration, delay, damping and initial velocity, in the order of the
// selector. They share a type, so the compiler will not notice two of them swapped. Times are in
// seconds, and a damping of 1 settles without bouncing.
inline const Message<void(double, double, double, double, unsigned long, std::function<void()>, std::function<void(bool)>)>
    animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion{
        "animateWithDuration:delay:usingSpringWithDamping:initialSpringVelocity:options:animations:completion:"};
// The completion block's bool tells whether the animations ran to their end; it is false when they
// were cut short.
inline const Message<void(double, double, unsigned long, std::function<void()>, std::function<void(bool)>)>
    animateWithDurationDelayOptionsAnimationsCompletion{"animateWithDuration:delay:options:animations:completion:"};
inline const Message<void(double, std::function<void()>, std::function<void(bool)>)> animateWithDurationAnimationsCompletion{
    "animateWithDuration:animations:completion:"};
// The short form has no completion block, so code that must run afterwards needs one of the longer
// messages.
inline const Message<void(double, std::function<void()>)> animateWithDurationAnimations{"animateWithDuration:animations:"};
// The view is the container the transition plays on. Changes made in the first block, such as a
// new image in an image view inside it, are what the transition reveals.
inline const Message<void(UIView*, double, unsigned long, std::function<void()>, std::function<void(bool)>)>
    transitionWithViewDurationOptionsAnimationsCompletion{"transitionWithView:duration:options:animations:completion:"};
// Changes made in the block take effect at once, even when the call sits inside an animation
// block.
inline const Message<void(std::function<void()>)> performWithoutAnimation{"performWithoutAnimation:"};
// Sent to the class, so the switch affects views in general and not one view. Save the old value
// with areAnimationsEnabled and put it back afterwards.
inline const Message<void(bool)> setAnimationsEnabled{"setAnimationsEnabled:"};
inline const Message<bool()> areAnimationsEnabled{"areAnimationsEnabled"};

// UIView: creation and geometry. frame, bounds, setFrame: and setBounds:
// serve layers too.
inline const Message<Ref<UIView>(CGRect)> initWithFrame{"initWithFrame:"};
inline const Message<Ref<CALayer>()> layer{"layer"};
// The frame is in the superview's coordinates, the bounds in the view's own. With no transform and
// a centred anchor, bounds of 40x20 and a centre of (50, 50) give a frame at (30, 40) of 40x20.
inline const Message<CGRect()> frame{"frame"};
inline const Message<void(CGRect)> setFrame{"setFrame:"};
inline const Message<CGRect()> bounds{"bounds"};
// Changing the bounds' size keeps the centre in place, so the view grows or shrinks on both sides.
// Changing the bounds' origin moves the content instead.
inline const Message<void(CGRect)> setBounds{"setBounds:"};
inline const Message<CGPoint()> center{"center"};
inline const Message<void(CGPoint)> setCenter{"setCenter:"};
inline const Message<CGAffineTransform()> transform{"transform"};
// Set centre and bounds, not the frame, while a transform other than the identity is in force: the
// frame is then only the box around the transformed view.
inline const Message<void(CGAffineTransform)> setTransform{"setTransform:"};

// UIView: appearance. isHidden and setHidden: serve layers too.
inline const Message<double()> alpha{"alpha"};
// Applies to the view's whole subtree: a subview at 0.5 inside a view at 0.5 shows at 0.25.
inline const Message<void(double)> setAlpha{"setAlpha:"};
inline const Message<bool()> isHidden{"isHidden"};
inline const Message<void(bool)> setHidden{"setHidden:"};
inline const Message<Ref<UIColor>()> backgroundColor{"backgroundColor"};
inline const Message<void(UIColor*)> setBackgroundColor{"setBackgroundColor:"};
// A view without a tint of its own answers with one inherited from its superviews. UIImageView
// sends this while drawing, to colour template images.
inline const Message<Ref<UIColor>()> tintColor{"tintColor"};
inline const Message<void(UIColor*)> setTintColor{"setTintColor:"};
// Sent to a view when its effective tint changes, including through a superview. Override it to
// refresh whatever was drawn with the old colour.
inline const Message<void()> tintColorDidChange{"tintColorDidChange"};
inline const Message<bool()> clipsToBounds{"clipsToBounds"};
inline const Message<void(bool)> setClipsToBounds{"setClipsToBounds:"};
// A promise to the compositor that the view fills its bounds with solid content, not a way to make
// it solid.
inline const Message<bool()> isOpaque{"isOpaque"};
inline const Message<void(bool)> setOpaque{"setOpaque:"};
inline const Message<long()> tag{"tag"};
inline const Message<void(long)> setTag{"setTag:"};
inline const Message<bool()> isUserInteractionEnabled{"isUserInteractionEnabled"};
inline const Message<void(bool)> setUserInteractionEnabled{"setUserInteractionEnabled:"};
// Travels as a plain long holding a UIViewContentMode value, the form uikit::rectForContentMode
// takes.
inline const Message<long()> contentMode{"contentMode"};
inline const Message<void(long)> setContentMode{"setContentMode:"};
inline const Message<bool()> autoresizesSubviews{"autoresizesSubviews"};
inline const Message<void(bool)> setAutoresizesSubviews{"setAutoresizesSubviews:"};
// A bit mask, hence unsigned: several flexible margins and dimensions can be combined with a
// bitwise or.
inline const Message<unsigned long()> autoresizingMask{"autoresizingMask"};
inline const Message<void(unsigned long)> setAutoresizingMask{"setAutoresizingMask:"};

// UIView: hierarchy.
inline const Message<Ref<UIView>()> superview{"superview"};
// Ordered from back to front: index 0 is drawn first and lies beneath its later siblings.
inline const Message<Ref<NSArray>()> subviews{"subviews"};
inline const Message<Ref<UIWindow>()> window{"window"};
// Puts the view in front of its siblings. A view has one superview at a time, so adding it
// elsewhere takes it out of the old one.
inline const Message<void(UIView*)> addSubview{"addSubview:"};
inline const Message<void(UIView*, long)> insertSubviewAtIndex{"insertSubview:atIndex:"};
// The first view is the one being inserted, the second the sibling already there. Both have the
// same type, so a swapped pair still compiles.
inline const Message<void(UIView*, UIView*)> insertSubviewBelowSubview{"insertSubview:belowSubview:"};
inline const Message<void(UIView*, UIView*)> insertSubviewAboveSubview{"insertSubview:aboveSubview:"};
inline const Message<void()> removeFromSuperview{"removeFromSuperview"};
inline const Message<void(UIView*)> bringSubviewToFront{"bringSubviewToFront:"};
inline const Message<void(UIView*)> sendSubviewToBack{"sendSubviewToBack:"};
inline const Message<void(long, long)> exchangeSubviewAtIndexWithSubviewAtIndex{"exchangeSubviewAtIndex:withSubviewAtIndex:"};
// The search starts with the receiver itself and then goes down its subtree. Since 0 is the tag of
// a view nobody has tagged, it is a poor value to search for.
inline const Message<Ref<UIView>(long)> viewWithTag{"viewWithTag:"};
// A view counts as its own descendant, so sending a view to itself answers true.
inline const Message<bool(UIView*)> isDescendantOfView{"isDescendantOfView:"};
// Typed as a plain object because the next responder need not be a view: for a controller's root
// view it is the controller.
inline const Message<Ref<objc::Object>()> nextResponder{"nextResponder"};
// The argument is null when the view is being removed, so overrides must handle null.
inline const Message<void(UIView*)> willMoveToSuperview{"willMoveToSuperview:"};
inline const Message<void()> didMoveToSuperview{"didMoveToSuperview"};
// Here too null means leaving: the view is about to have no window. It reaches subviews as well
// when an ancestor moves.
inline const Message<void(UIWindow*)> willMoveToWindow{"willMoveToWindow:"};
inline const Message<void()> didMoveToWindow{"didMoveToWindow"};
inline const Message<void(UIView*)> willRemoveSubview{"willRemoveSubview:"};
inline const Message<void(UIView*)> didAddSubview{"didAddSubview:"};
// The point is in the receiver's coordinates and the result in the other view's. A subview at (10,
// 20) in its superview, with bounds starting at zero, maps its point (5, 5) to (15, 25) there. A
// null view stands for the window.
inline const Message<CGPoint(CGPoint, UIView*)> convertPointToView{"convertPoint:toView:"};
// The inverse direction: the point is in the other view's coordinates and the result in the
// receiver's.
inline const Message<CGPoint(CGPoint, UIView*)> convertPointFromView{"convertPoint:fromView:"};
inline const Message<CGRect(CGRect, UIView*)> convertRectToView{"convertRect:toView:"};
inline const Message<CGRect(CGRect, UIView*)> convertRectFromView{"convertRect:fromView:"};
// The point is in the receiver's coordinates. The answer is the frontmost, deepest view that
// accepts the touch, or null when none does.
inline const Message<Ref<UIView>(CGPoint, objc::id)> hitTestWithEvent{"hitTest:withEvent:"};
// Decides whether hit testing goes into a view at all. An override can widen the touch area past
// the bounds, but a superview that answers false still hides it.
inline const Message<bool(CGPoint, objc::id)> pointInsideWithEvent{"pointInside:withEvent:"};

// UIView: layout and drawing.
inline const Message<void()> setNeedsLayout{"setNeedsLayout"};
// Runs a pending layout now instead of later. Inside an animation block this is what makes the
// resulting frame changes animate.
inline const Message<void()> layoutIfNeeded{"layoutIfNeeded"};
// Meant to be overridden, not sent by hand: ask with setNeedsLayout so that several requests merge
// into one pass.
inline const Message<void()> layoutSubviews{"layoutSubviews"};
inline const Message<void()> setNeedsUpdateConstraints{"setNeedsUpdateConstraints"};
inline const Message<void()> updateConstraintsIfNeeded{"updateConstraintsIfNeeded"};
inline const Message<void()> updateConstraints{"updateConstraints"};
// Only answers a question and leaves the view's size alone; sizeToFit is the message that resizes
// it.
inline const Message<CGSize(CGSize)> sizeThatFits{"sizeThatFits:"};
inline const Message<void()> sizeToFit{"sizeToFit"};
// Either dimension may be UIViewNoIntrinsicMetric, meaning the view has no natural size there. An
// image view without an image answers that for both.
inline const Message<CGSize()> intrinsicContentSize{"intrinsicContentSize"};
// Needed after a change that affects the intrinsic size, because layout may go on using the
// earlier answer.
inline const Message<void()> invalidateIntrinsicContentSize{"invalidateIntrinsicContentSize"};
inline const Message<void()> setNeedsDisplay{"setNeedsDisplay"};
// Sent by the drawing pass with a current context in place. Code that wants a redraw sends
// setNeedsDisplay instead.
inline const Message<void(CGRect)> drawRect{"drawRect:"};

// UIView: constraints and gesture recognisers.
inline const Message<Ref<NSArray>()> constraints{"constraints"};
inline const Message<void(NSLayoutConstraint*)> addConstraint{"addConstraint:"};
inline const Message<void(NSArray*)> addConstraints{"addConstraints:"};
inline const Message<void(NSLayoutConstraint*)> removeConstraint{"removeConstraint:"};
inline const Message<void(NSArray*)> removeConstraints{"removeConstraints:"};
inline const Message<bool()> translatesAutoresizingMaskIntoConstraints{"translatesAutoresizingMaskIntoConstraints"};
// Turn this off before adding constraints to a view made in code, or the constraints derived from
// its autoresizing mask will conflict with them.
inline const Message<void(bool)> setTranslatesAutoresizingMaskIntoConstraints{"setTranslatesAutoresizingMaskIntoConstraints:"};
inline const Message<Ref<NSArray>()> gestureRecognizers{"gestureRecognizers"};
inline const Message<void(UIGestureRecognizer*)> addGestureRecognizer{"addGestureRecognizer:"};
inline const Message<void(UIGestureRecognizer*)> removeGestureRecognizer{"removeGestureRecognizer:"};

// CALayer. Its colours are CGColors: the layer* constants name the same
// selectors as the view's colour messages, typed for layers.
inline const Message<CGPoint()> position{"position"};
// The layer's counterpart of a view's centre: where the anchor point sits, in the superlayer's
// coordinates.
inline const Message<void(CGPoint)> setPosition{"setPosition:"};
inline const Message<CGPoint()> anchorPoint{"anchorPoint"};
// In units of the bounds, not points. With 40x20 bounds and position (50, 50), an anchor of (0.5,
// 0.5) puts the frame's origin at (30, 40), and (0, 0) puts it at (50, 50). Moving the anchor
// alone therefore moves the layer.
inline const Message<void(CGPoint)> setAnchorPoint{"setAnchorPoint:"};
inline const Message<CGAffineTransform()> affineTransform{"affineTransform"};
inline const Message<void(CGAffineTransform)> setAffineTransform{"setAffineTransform:"};
// A float, while the view's alpha is a double; a value such as 0.1 does not compare equal after
// the round trip.
inline const Message<float()> opacity{"opacity"};
inline const Message<void(float)> setOpacity{"setOpacity:"};
// Use this one for layers and backgroundColor for views. The selector is the same, so the wrong
// constant still reaches a method but treats its result as the wrong colour class.
inline const Message<Ref<CGColor>()> layerBackgroundColor{"backgroundColor"};
inline const Message<void(CGColor*)> setLayerBackgroundColor{"setBackgroundColor:"};
inline const Message<double()> cornerRadius{"cornerRadius"};
inline const Message<void(double)> setCornerRadius{"setCornerRadius:"};
inline const Message<bool()> masksToBounds{"masksToBounds"};
// The layer's form of clipsToBounds. It also cuts off the layer's own shadow, which falls outside
// the bounds.
inline const Message<void(bool)> setMasksToBounds{"setMasksToBounds:"};
inline const Message<double()> borderWidth{"borderWidth"};
inline const Message<void(double)> setBorderWidth{"setBorderWidth:"};
inline const Message<Ref<CGColor>()> borderColor{"borderColor"};
inline const Message<void(CGColor*)> setBorderColor{"setBorderColor:"};
// Shares its selector with UILabel's shadowColor below, which deals in UIColor.
inline const Message<Ref<CGColor>()> layerShadowColor{"shadowColor"};
inline const Message<void(CGColor*)> setLayerShadowColor{"setShadowColor:"};
inline const Message<float()> shadowOpacity{"shadowOpacity"};
// Starts at 0 on a layer, so setting a shadow colour or radius alone shows nothing.
inline const Message<void(float)> setShadowOpacity{"setShadowOpacity:"};
inline const Message<double()> shadowRadius{"shadowRadius"};
inline const Message<void(double)> setShadowRadius{"setShadowRadius:"};
inline const Message<CGSize()> shadowOffset{"shadowOffset"};  // UILabel too
inline const Message<void(CGSize)> setShadowOffset{"setShadowOffset:"};
inline const Message<Ref<CALayer>()> mask{"mask"};
// The mask's alpha decides what shows: opaque parts let the layer through, clear parts hide it.
// Its frame is in the masked layer's coordinates.
inline const Message<void(CALayer*)> setMask{"setMask:"};
inline const Message<Ref<objc::Object>()> contents{"contents"};
// Takes any object because the contents are usually a CGImage, not a UIImage.
inline const Message<void(objc::id)> setContents{"setContents:"};
inline const Message<double()> contentsScale{"contentsScale"};
// Pixels per point of the contents: a 40x40 point layer at scale 2 is backed by 80x80 pixels.
inline const Message<void(double)> setContentsScale{"setContentsScale:"};
inline const Message<bool()> shouldRasterize{"shouldRasterize"};
inline const Message<void(bool)> setShouldRasterize{"setShouldRasterize:"};
inline const Message<double()> rasterizationScale{"rasterizationScale"};
// Matters only while shouldRasterize is on. Left at 1 on a screen of scale 2, the cached bitmap is
// enlarged and looks soft.
inline const Message<void(double)> setRasterizationScale{"setRasterizationScale:"};
inline const Message<bool()> allowsGroupOpacity{"allowsGroupOpacity"};
inline const Message<void(bool)> setAllowsGroupOpacity{"setAllowsGroupOpacity:"};
inline const Message<void()> removeAllAnimations{"removeAllAnimations"};
inline const Message<Ref<NSArray>()> animationKeys{"animationKeys"};

// UILabel.
inline const Message<Ref<NSString>()> text{"text"};
inline const Message<void(NSString*)> setText{"setText:"};
inline const Message<Ref<NSAttributedString>()> attributedText{"attributedText"};
// Text and attributed text are two views of the same content, so setting one replaces the other.
inline const Message<void(NSAttributedString*)> setAttributedText{"setAttributedText:"};
inline const Message<Ref<UIFont>()> font{"font"};
inline const Message<void(UIFont*)> setFont{"setFont:"};
inline const Message<Ref<UIColor>()> textColor{"textColor"};
inline const Message<void(UIColor*)> setTextColor{"setTextColor:"};
inline const Message<long()> textAlignment{"textAlignment"};
inline const Message<void(long)> setTextAlignment{"setTextAlignment:"};
inline const Message<long()> numberOfLines{"numberOfLines"};
// 0 means as many lines as needed, not none.
inline const Message<void(long)> setNumberOfLines{"setNumberOfLines:"};
inline const Message<long()> lineBreakMode{"lineBreakMode"};
inline const Message<void(long)> setLineBreakMode{"setLineBreakMode:"};
inline const Message<Ref<UIColor>()> shadowColor{"shadowColor"};
inline const Message<void(UIColor*)> setShadowColor{"setShadowColor:"};
inline const Message<bool()> adjustsFontSizeToFitWidth{"adjustsFontSizeToFitWidth"};
inline const Message<void(bool)> setAdjustsFontSizeToFitWidth{"setAdjustsFontSizeToFitWidth:"};
inline const Message<double()> minimumScaleFactor{"minimumScaleFactor"};
// A share of the font's size, used when shrinking to fit is on: 0.5 with a 20 point font allows
// shrinking to 10 points.
inline const Message<void(double)> setMinimumScaleFactor{"setMinimumScaleFactor:"};
// The point to override for insets or custom drawing; sent by the label's drawing, not by its
// users.
inline const Message<void(CGRect)> drawTextInRect{"drawTextInRect:"};

// UIImageView (isHighlighted and setHighlighted: are UIControl's too).
inline const Message<Ref<UIImageView>(UIImage*)> initWithImage{"initWithImage:"};
// The second image may be null: highlighting then goes on showing the first.
inline const Message<Ref<UIImageView>(UIImage*, UIImage*)> initWithImageHighlightedImage{"initWithImage:highlightedImage:"};
inline const Message<Ref<UIImage>()> image{"image"};
inline const Message<void(UIImage*)> setImage{"setImage:"};
inline const Message<Ref<UIImage>()> highlightedImage{"highlightedImage"};
// The image appears only while the view is highlighted; setting it does not switch highlighting
// on.
inline const Message<void(UIImage*)> setHighlightedImage{"setHighlightedImage:"};
inline const Message<bool()> isHighlighted{"isHighlighted"};
inline const Message<void(bool)> setHighlighted{"setHighlighted:"};

// UIControl, UIButton, UISlider.
inline const Message<bool()> isEnabled{"isEnabled"};  // gesture recognisers too
inline const Message<void(bool)> setEnabled{"setEnabled:"};
inline const Message<bool()> isSelected{"isSelected"};
inline const Message<void(bool)> setSelected{"setSelected:"};
// A bit mask, since a control can be selected and highlighted at once. Gesture recognisers use the
// same selector for a plain enumeration; gestureState is the constant for them.
inline const Message<unsigned long()> controlState{"state"};
// The last argument is a mask of events. A null target is allowed: the action then goes to the
// first object along the responder chain that answers it.
inline const Message<void(objc::id, objc::SEL, unsigned long)> addTargetActionForControlEvents{"addTarget:action:forControlEvents:"};
// Null works as a wildcard here: a null target or action matches every one registered for the
// given events.
inline const Message<void(objc::id, objc::SEL, unsigned long)> removeTargetActionForControlEvents{
    "removeTarget:action:forControlEvents:"};
inline const Message<void(unsigned long)> sendActionsForControlEvents{"sendActionsForControlEvents:"};
// Sent to the class, as buttons get their type when they are created; buttonType only reads it.
inline const Message<Ref<UIButton>(long)> buttonWithType{"buttonWithType:"};
inline const Message<long()> buttonType{"buttonType"};
inline const Message<void(UIImage*, unsigned long)> setImageForState{"setImage:forState:"};
// Answers for the state asked about, while currentImage below answers for the state the button is
// in now.
inline const Message<Ref<UIImage>(unsigned long)> imageForState{"imageForState:"};
// The normal state's value stands in for states that have none of their own, so setting that one
// is often enough.
inline const Message<void(NSString*, unsigned long)> setTitleForState{"setTitle:forState:"};
inline const Message<Ref<NSString>(unsigned long)> titleForState{"titleForState:"};
inline const Message<void(UIColor*, unsigned long)> setTitleColorForState{"setTitleColor:forState:"};
inline const Message<Ref<UIColor>(unsigned long)> titleColorForState{"titleColorForState:"};
inline const Message<Ref<UIImage>()> currentImage{"currentImage"};
inline const Message<Ref<NSString>()> currentTitle{"currentTitle"};
inline const Message<float()> value{"value"};
// Held to the range from minimumValue to maximumValue, so set the limits first: with a maximum of
// 1, a value of 5 ends up as 1.
inline const Message<void(float)> setValue{"setValue:"};
inline const Message<void(float, bool)> setValueAnimated{"setValue:animated:"};
inline const Message<float()> minimumValue{"minimumValue"};
inline const Message<void(float)> setMinimumValue{"setMinimumValue:"};
inline const Message<float()> maximumValue{"maximumValue"};
inline const Message<void(float)> setMaximumValue{"setMaximumValue:"};
inline const Message<void(UIImage*, unsigned long)> setThumbImageForState{"setThumbImage:forState:"};
inline const Message<Ref<UIImage>(unsigned long)> thumbImageForState{"thumbImageForState:"};
inline const Message<Ref<UIImage>()> currentThumbImage{"currentThumbImage"};
inline const Message<Ref<UIColor>()> thumbTintColor{"thumbTintColor"};
inline const Message<void(UIColor*)> setThumbTintColor{"setThumbTintColor:"};
inline const Message<Ref<UIColor>()> minimumTrackTintColor{"minimumTrackTintColor"};
inline const Message<void(UIColor*)> setMinimumTrackTintColor{"setMinimumTrackTintColor:"};
inline const Message<Ref<UIColor>()> maximumTrackTintColor{"maximumTrackTintColor"};
inline const Message<void(UIColor*)> setMaximumTrackTintColor{"setMaximumTrackTintColor:"};

// UIGestureRecognizer, UILongPressGestureRecognizer.
inline const Message<Ref<UIGestureRecognizer>(objc::id, objc::SEL)> initWithTargetAction{"initWithTarget:action:"};
// Unlike the control's form it takes no event mask: a recogniser sends its actions as its state
// changes.
inline const Message<void(objc::id, objc::SEL)> addTargetAction{"addTarget:action:"};
inline const Message<void(objc::id, objc::SEL)> removeTargetAction{"removeTarget:action:"};
// A plain enumeration that moves from one stage to the next, so compare it for equality and do not
// test bits.
inline const Message<long()> gestureState{"state"};
// For recogniser subclasses, which drive the gesture by setting it; code that merely listens reads
// the state.
inline const Message<void(long)> setGestureState{"setState:"};
inline const Message<Ref<objc::Object>()> delegate{"delegate"};
inline const Message<void(objc::id)> setDelegate{"setDelegate:"};
inline const Message<Ref<UIView>()> view{"view"};  // view controllers too
inline const Message<bool()> cancelsTouchesInView{"cancelsTouchesInView"};
// When on, a recognised gesture cancels the touches the view had been receiving, so a control
// under it may not fire.
inline const Message<void(bool)> setCancelsTouchesInView{"setCancelsTouchesInView:"};
// A null view asks for window coordinates.
inline const Message<CGPoint(UIView*)> locationInView{"locationInView:"};
inline const Message<double()> minimumPressDuration{"minimumPressDuration"};
// In seconds, whereas allowableMovement below is a distance in points.
inline const Message<void(double)> setMinimumPressDuration{"setMinimumPressDuration:"};
inline const Message<double()> allowableMovement{"allowableMovement"};
inline const Message<void(double)> setAllowableMovement{"setAllowableMovement:"};
// Sent to the delegate when it answers it.
inline const Message<bool(UIGestureRecognizer*)> gestureRecognizerShouldBegin{"gestureRecognizerShouldBegin:"};

// UIViewController.
inline const Message<void(UIView*)> setView{"setView:"};
// Answers without creating the view. Sending view to the controller loads it on demand, so check
// this first where loading is unwanted.
inline const Message<bool()> isViewLoaded{"isViewLoaded"};
// Override it to build the view by hand and hand it over with setView:. Asking for view inside it
// before that would start the loading again.
inline const Message<void()> loadView{"loadView"};
// Follows loading, before the view has its final size; work that depends on geometry belongs in
// layout.
inline const Message<void()> viewDidLoad{"viewDidLoad"};
// The bool tells whether the appearance is animated. It can come many times for one viewDidLoad.
inline const Message<void(bool)> viewWillAppear{"viewWillAppear:"};
inline const Message<void(bool)> viewDidAppear{"viewDidAppear:"};
inline const Message<void(bool)> viewWillDisappear{"viewWillDisappear:"};
inline const Message<void(bool)> viewDidDisappear{"viewDidDisappear:"};
inline const Message<Ref<NSArray>()> childViewControllers{"childViewControllers"};
inline const Message<Ref<UIViewController>()> parentViewController{"parentViewController"};
// Comes first when embedding a child: add the child, then its view, then send it
// didMoveToParentViewController:.
inline const Message<void(UIViewController*)> addChildViewController{"addChildViewController:"};
// Comes last when taking a child out: send willMoveToParentViewController: with null, remove its
// view, then send this.
inline const Message<void()> removeFromParentViewController{"removeFromParentViewController"};
inline const Message<void(UIViewController*)> willMoveToParentViewController{"willMoveToParentViewController:"};
inline const Message<void(UIViewController*)> didMoveToParentViewController{"didMoveToParentViewController:"};

// UIWindow.
inline const Message<Ref<UIViewController>()> rootViewController{"rootViewController"};
// The controller's view becomes the window's content, so setting this loads it.
inline const Message<void(UIViewController*)> setRootViewController{"setRootViewController:"};
inline const Message<void()> makeKeyAndVisible{"makeKeyAndVisible"};
// Makes the window key without showing it; makeKeyAndVisible does both.
inline const Message<void()> makeKeyWindow{"makeKeyWindow"};
inline const Message<bool()> isKeyWindow{"isKeyWindow"};
inline const Message<Ref<UIWindow>()> keyWindow{"keyWindow"};  // class side

// NSLayoutConstraint.
inline const Message<Ref<NSLayoutConstraint>(objc::id, long, long, objc::id, long, double, double)>
    constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant{
        "constraintWithItem:attribute:relatedBy:toItem:attribute:multiplier:constant:"};
inline const Message<double()> constant{"constant"};
inline const Message<void(double)> setConstant{"setConstant:"};
inline const Message<double()> multiplier{"multiplier"};
inline const Message<Ref<objc::Object>()> firstItem{"firstItem"};
// Null when the constraint sets an attribute to a fixed value, such as a width of 44.
inline const Message<Ref<objc::Object>()> secondItem{"secondItem"};
inline const Message<long()> firstAttribute{"firstAttribute"};
inline const Message<long()> secondAttribute{"secondAttribute"};
inline const Message<long()> relation{"relation"};
inline const Message<float()> priority{"priority"};
// A float up to 1000, where 1000 means required; lower values may be broken when constraints
// conflict.
inline const Message<void(float)> setPriority{"setPriority:"};
inline const Message<bool()> isActive{"isActive"};
inline const Message<void(bool)> setActive{"setActive:"};

// UIScreen.
inline const Message<Ref<UIScreen>()> mainScreen{"mainScreen"};  // class side
// Named apart from the selector, which is the bare word scale. It gives pixels per point, the
// number UIImage::named takes to choose a variant.
inline const Message<double()> screenScale{"scale"};
inline const Message<double()> nativeScale{"nativeScale"};

// UIDevice.
inline const Message<Ref<UIDevice>()> currentDevice{"currentDevice"};  // class side
// From 0 to 1, or -1 when the level is unknown, which includes monitoring being off. Check for the
// negative before showing a percentage.
inline const Message<float()> batteryLevel{"batteryLevel"};
inline const Message<long()> batteryState{"batteryState"};
inline const Message<bool()> isBatteryMonitoringEnabled{"isBatteryMonitoringEnabled"};
// Turn this on before reading the level or the state, as both are unknown without it.
inline const Message<void(bool)> setBatteryMonitoringEnabled{"setBatteryMonitoringEnabled:"};
inline const Message<Ref<NSString>()> systemVersion{"systemVersion"};
inline const Message<Ref<NSString>()> model{"model"};

} // namespace sdk
