#pragma once
// View animations. An animation call runs its block at once, so the model
// takes its final values; every animatable change the block makes is noted
// and left on the changed layer as a record (AnimationRecord.h) with the
// call's timing. The completion runs on the main run loop once the records
// have ended (delay + duration later, finished = true) or at once when they
// are removed (finished = false). A call never throws into its caller.

#include "uikit/AnimationRecord.h"

#include <functional>

class CALayer;
class UIView;

enum UIViewAnimationOptions : unsigned long {
    UIViewAnimationOptionLayoutSubviews = 1 << 0,
    UIViewAnimationOptionAllowUserInteraction = 1 << 1,
    UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
    UIViewAnimationOptionRepeat = 1 << 3,
    UIViewAnimationOptionAutoreverse = 1 << 4,
    UIViewAnimationOptionOverrideInheritedDuration = 1 << 5,
    UIViewAnimationOptionOverrideInheritedCurve = 1 << 6,
    UIViewAnimationOptionAllowAnimatedContent = 1 << 7,
    UIViewAnimationOptionShowHideTransitionViews = 1 << 8,
    UIViewAnimationOptionOverrideInheritedOptions = 1 << 9,

    UIViewAnimationOptionCurveEaseInOut = 0 << 16,
    UIViewAnimationOptionCurveEaseIn = 1 << 16,
    UIViewAnimationOptionCurveEaseOut = 2 << 16,
    UIViewAnimationOptionCurveLinear = 3 << 16,

    UIViewAnimationOptionTransitionNone = 0 << 20,
    UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20,
    UIViewAnimationOptionTransitionFlipFromRight = 2 << 20,
    UIViewAnimationOptionTransitionCurlUp = 3 << 20,
    UIViewAnimationOptionTransitionCurlDown = 4 << 20,
    UIViewAnimationOptionTransitionCrossDissolve = 5 << 20,
    UIViewAnimationOptionTransitionFlipFromTop = 6 << 20,
    UIViewAnimationOptionTransitionFlipFromBottom = 7 << 20,
};

inline constexpr unsigned long UIViewAnimationOptionCurveMask = 0xFul << 16;
inline constexpr unsigned long UIViewAnimationOptionTransitionMask = 0xFul << 20;

namespace uikit {

using AnimationBlock = std::function<void()>;
using CompletionBlock = std::function<void(bool finished)>;

struct AnimationTiming {
    std::string kind;  // "spring", "basic" or "transition"
    double duration = 0;
    double delay = 0;
    unsigned long options = 0;
    double damping = 0;
    double velocity = 0;
};

// Runs `animations` under `timing` and arranges the completion. For a
// transition, `container` is the view whose content changes: the record
// goes on its layer and names every property the block changed.
void runAnimation(const AnimationTiming& timing, UIView* container, const AnimationBlock& animations,
                  CompletionBlock completion);
// Runs the block with animations off; changes inside it are not recorded.
void runWithoutAnimation(const AnimationBlock& block);

// A view as it shows now (its presentation, subviews included, over its
// bounds): what a transition dissolves from. `rect` is where the bitmap
// lies in the view's bounds space: the bounds grown to whole device
// pixels where the view sits, so the picture is put back pixel for pixel.
struct ViewPicture {
    objc::Ref<objc::Object> image;
    CGRect rect;
};
// The compositor (render/) installs the painter when it loads, as on the
// platform, where both live in one framework; without it a transition's
// container keeps no picture.
using ViewPainter = ViewPicture (*)(UIView* view);
void setTransitionPainter(ViewPainter paint);

// Called by a layer just before an animatable property changes, with the
// value it had. Outside an animation block it does nothing.
void noteAnimatableChange(CALayer* layer, const char* key, AnimatedValue from);

// The process-wide switch of +[UIView setAnimationsEnabled:]: while off,
// blocks run without records and completions still run.
bool animationsEnabled();
void setAnimationsEnabled(bool enabled);

// Media time now (CACurrentMediaTime) on the run loop's clock.
double mediaTime();

// Adds the animation class messages (animateWithDuration:..., transitionWithView:...,
// performWithoutAnimation:...) to UIView's metaclass.
void addAnimationMessages(objc::Class* viewMetaclass);
} // namespace uikit
