#pragma once
// How far an animation has come at a moment: the curves UIKit animations
// run on (the cubic ease curves and the damped spring) and their
// application to a recorded animation's timing, delay, repeat and
// autoreverse.

#include "uikit/AnimationRecord.h"

#include <optional>

namespace render {

// The progress 0...1 of a cubic Bezier timing curve from (0, 0) to (1, 1)
// with control points (x1, y1) and (x2, y2), at the fraction `x` of the
// duration.
double cubicBezierProgress(double x1, double y1, double x2, double y2, double x);

// The ease curve the options select (ease-in-out, ease-in, ease-out or
// linear) at the fraction `x` of the duration.
double easeProgress(unsigned long options, double x);

// A damped spring's progress `seconds` into an animation of `duration`,
// for the damping ratio and the initial velocity (in distances per
// second). It overshoots 1 when the damping ratio is below 1.
double springProgress(double damping, double velocity, double duration, double seconds);
// The spring's natural angular frequency for a duration: chosen so that
// the spring has settled to within 0.1 % of its distance by the end.
double springOmega(double damping, double duration);

// A record's progress at media time `time`: 0 before its delay has passed
// (the start value shows), the curve's value while it runs, and nothing
// once it has ended (the model value shows).
std::optional<double> recordProgress(const uikit::AnimationRecord& record, double time);

} // namespace render
