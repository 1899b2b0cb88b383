/*
 * Works out how long the next frame can wait while a view tree animates. framePace sends a Walk
 * through the tree. For each layer with an unfinished animation, the walk compares the
 * presentation now with the one a fastest frame later, keeping the largest change and the nearest
 * beginning or end. The wait is the time that change needs to add up to one pixel or colour step,
 * cut short by that beginning or end.
 */
#include "sim/serve/FramePace.h"

#include "render/Presentation.h"
#include "render/TimingCurve.h"
#include "uikit/CALayer.h"
#include "uikit/UIView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim::serve {

namespace {

constexpr double kFastestFrameSeconds = 1 / kFramesPerSecond;

double apart(double a, double b) { return std::fabs(a - b); }

double apart(const render::Rgba& a, const render::Rgba& b) {
    // A colour that appears or vanishes counts as a full change of 1; two missing ones count as
    // equal.
    if (!a || !b) return a || b ? 1 : 0;
    double most = 0;
    for (size_t i = 0; i < 4; ++i) most = std::max(most, apart((*a)[i], (*b)[i]));
    return most;
}

// How much a layer's picture changes between two presentations: the
// largest move in pixels, or the largest step of an opacity or a colour
// in 255ths, whichever is more.
double visibleChange(const render::LayerPresentation& a, const render::LayerPresentation& b, double scale) {
    // Matrix terms are ratios, so they are multiplied by the layer's size to become points: `a`
    // growing by 0.01 on a layer 300 points wide counts as 3.
    double points = std::max({apart(a.position.x, b.position.x), apart(a.position.y, b.position.y),
                              apart(a.bounds.origin.x, b.bounds.origin.x), apart(a.bounds.origin.y, b.bounds.origin.y),
                              apart(a.bounds.size.width, b.bounds.size.width),
                              apart(a.bounds.size.height, b.bounds.size.height),
                              apart(a.transform.tx, b.transform.tx), apart(a.transform.ty, b.transform.ty),
                              (apart(a.transform.a, b.transform.a) + apart(a.transform.c, b.transform.c)) * b.bounds.size.width,
                              (apart(a.transform.b, b.transform.b) + apart(a.transform.d, b.transform.d)) * b.bounds.size.height,
                              apart(a.cornerRadius, b.cornerRadius), apart(a.borderWidth, b.borderWidth),
                              apart(a.shadowRadius, b.shadowRadius), apart(a.shadowOffset.width, b.shadowOffset.width),
                              apart(a.shadowOffset.height, b.shadowOffset.height)});
    // A missing dissolve counts as progress 1, so one that has just finished compares as complete,
    // not as a jump.
    double shares = std::max({apart(a.opacity, b.opacity), apart(a.shadowOpacity, b.shadowOpacity),
                              apart(a.backgroundColor, b.backgroundColor), apart(a.borderColor, b.borderColor),
                              apart(a.shadowColor, b.shadowColor),
                              apart(a.dissolve ? a.dissolve->progress : 1, b.dissolve ? b.dissolve->progress : 1)});
    // At scale 2, a move of half a point gives 1; an opacity step of 0.01 gives 2.55.
    return std::max(points * scale, shares * 255);
}

struct Walk {
    double scale, now;
    bool animating = false;
    double change = 0;                                  // the most any layer changes over one fastest frame
    double deadline = std::numeric_limits<double>::infinity();  // the next beginning or end of an animation

    void visit(UIView* view) {
        CALayer* layer = view->layer();
        bool running = false;
        for (const uikit::AnimationRecord& record : layer->animationRecords()) {
            double begins = record.startTime + record.delay, ends = record.startTime + record.activeSpan();
            // An animation still in its delay passes this test and counts as running, so its
            // beginning can pull the deadline in before anything moves.
            if (now >= ends) continue;
            running = true;
            if (begins > now) deadline = std::min(deadline, begins);
            deadline = std::min(deadline, ends);
        }
        if (running) {
            animating = true;
            change = std::max(change, visibleChange(render::presentationOf(layer, now),
                                                    render::presentationOf(layer, now + kFastestFrameSeconds), scale));
        }
        // Subviews are visited even when this layer is still, since an animation may sit anywhere
        // below it.
        for (const objc::Ref<UIView>& subview : view->subviews()) visit(subview.get());
    }
};

} // namespace

FramePace framePace(UIView* root, double scale, double now) {
    if (!root) return {};
    Walk walk{scale, now};
    walk.visit(root);
    if (!walk.animating) return {};
    // `change` is per fastest frame, so dividing by it stretches the wait until one whole step has
    // built up: 0.25 gives four frames, about 0.13 s. A change of 0 has its own case because it
    // cannot be divided by.
    double seconds = walk.change >= 1 ? kFastestFrameSeconds
                     : walk.change > 0 ? kFastestFrameSeconds / walk.change
                                       : kSlowestFrameSeconds;
    // The frame after a beginning or an end shows it.
    seconds = std::min(seconds, walk.deadline - now);
    // The lower bound also applies to the deadline: a beginning 5 ms away still waits 1/30 s. At
    // the other end, a change of 0.01 would ask for 3.3 s and is held to 0.5 s.
    return {true, std::clamp(seconds, kFastestFrameSeconds, kSlowestFrameSeconds)};
}

} // namespace sim::serve
