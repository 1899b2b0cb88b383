#pragma once
// What an animation call leaves on a layer. The model already holds the
// final values when a record exists; the record keeps what a renderer needs
// to draw the presentation in between: which properties changed, their
// values before the change, the timing and the options.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class CALayer;

namespace uikit {

// A property value before an animated change: geometry, a number, or an
// object (a CGColor, an image, the contents).
using AnimatedValue = std::variant<double, CGPoint, CGSize, CGRect, CGAffineTransform, objc::Ref<objc::Object>>;

// One animation call (one block): every layer it animated shares it, and
// its completion runs once, when the last of those records has stopped.
struct AnimationGroup {
    std::function<void(bool)> completion;
    int live = 0;              // records still attached to layers
    bool interrupted = false;  // a record was removed before it ended
    bool done = false;         // the completion has been handed to the run loop or run
    std::vector<objc::Weak<CALayer>> layers;
};

struct AnimationRecord {
    std::string kind;          // "spring", "basic" or "transition"
    double duration = 0;
    double delay = 0;
    unsigned long options = 0;
    double damping = 0;        // spring only
    double velocity = 0;       // spring only
    std::vector<std::string> keys;                    // in the order they first changed
    std::map<std::string, AnimatedValue> fromValues;  // the value each key had before
    double startTime = 0;      // media time of the call; the change starts after `delay`
    // A transition's picture of its container as it showed at the call,
    // before the block changed it, when it has a style to dissolve with
    // (null otherwise); where the picture lay in the container's bounds
    // space, and those bounds.
    objc::Ref<objc::Object> pictureBefore;
    CGRect pictureRect;
    CGRect pictureBounds;
    std::shared_ptr<AnimationGroup> group;

    bool repeats() const;      // Repeat option: stays until removed
    bool autoreverses() const;
    // Seconds from the call until it ends by itself; infinite for repeats.
    double activeSpan() const;
};

} // namespace uikit

namespace uikit {
// Ends a group once: runs its completion (if any) with `finished`, catching
// whatever it throws. Later calls do nothing.
void completeGroup(AnimationGroup& group, bool finished);
} // namespace uikit
