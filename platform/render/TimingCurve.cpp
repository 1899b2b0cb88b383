#include "render/TimingCurve.h"

#include "uikit/UIViewAnimation.h"

#include <algorithm>
#include <cmath>

namespace render {

double cubicBezierProgress(double x1, double y1, double x2, double y2, double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // B(t) = 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3, per axis.
    auto at = [](double p1, double p2, double t) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    auto slope = [](double p1, double p2, double t) {
        double u = 1 - t;
        return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
    };
    // Newton's method from the fraction itself, then bisection where the
    // curve is too flat for it.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        double error = at(x1, x2, t) - x;
        if (std::fabs(error) < 1e-7) return at(y1, y2, t);
        double d = slope(x1, x2, t);
        if (std::fabs(d) < 1e-6) break;
        t = std::clamp(t - error / d, 0.0, 1.0);
    }
    double low = 0, high = 1;
    t = x;
    for (int i = 0; i < 40; ++i) {
        double value = at(x1, x2, t);
        if (std::fabs(value - x) < 1e-7) break;
        (value < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return at(y1, y2, t);
}

double easeProgress(unsigned long options, double x) {
    switch (options & UIViewAnimationOptionCurveMask) {
    case UIViewAnimationOptionCurveEaseIn: return cubicBezierProgress(0.42, 0, 1, 1, x);
    case UIViewAnimationOptionCurveEaseOut: return cubicBezierProgress(0, 0, 0.58, 1, x);
    case UIViewAnimationOptionCurveLinear: return std::clamp(x, 0.0, 1.0);
    default: return cubicBezierProgress(0.42, 0, 0.58, 1, x);
    }
}

namespace {
// Below this the spring is taken as barely damped: a ratio of 0 would
// never settle.
constexpr double kLeastDamping = 0.05;
// e^-6.9 is 0.1 %: the envelope of an underdamped spring, e^(-zeta w0 t),
// has fallen that far by the end. A critically damped spring,
// (1 + w0 t) e^(-w0 t), needs w0 t = 9.23 for the same.
constexpr double kUnderdampedSettle = 6.9;
constexpr double kCriticalSettle = 9.23;
} // namespace

double springOmega(double damping, double duration) {
    double zeta = std::max(damping, kLeastDamping);
    if (duration <= 0) return 0;
    if (zeta < 1) return kUnderdampedSettle / (zeta * duration);
    // An overdamped spring settles at its slower rate, w0 (zeta - sqrt(zeta^2 - 1)).
    return kCriticalSettle / (duration * (zeta - std::sqrt(zeta * zeta - 1)));
}

double springProgress(double damping, double velocity, double duration, double seconds) {
    if (seconds <= 0) return 0;
    double zeta = std::max(damping, kLeastDamping);
    double w0 = springOmega(zeta, duration);
    double v0 = velocity;
    double t = seconds;
    if (zeta < 1) {
        double wd = w0 * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + (zeta * w0 - v0) / wd * std::sin(wd * t));
    }
    if (zeta == 1) return 1 - std::exp(-w0 * t) * (1 + (w0 - v0) * t);
    // Overdamped: the hyperbolic form of the underdamped solution.
    double wd = w0 * std::sqrt(zeta * zeta - 1);
    return 1 - std::exp(-zeta * w0 * t) * (std::cosh(wd * t) + (zeta * w0 - v0) / wd * std::sinh(wd * t));
}

std::optional<double> recordProgress(const uikit::AnimationRecord& record, double time) {
    double duration = record.duration;
    if (!(duration > 0)) return std::nullopt;
    double local = time - record.startTime - record.delay;
    if (!record.repeats() && local >= duration * (record.autoreverses() ? 2 : 1)) return std::nullopt;
    local = std::max(local, 0.0);
    // Repeats start over each cycle; autoreversing runs each cycle forth
    // and back.
    double cycle = record.autoreverses() ? 2 * duration : duration;
    if (record.repeats()) local = std::fmod(local, cycle);
    if (record.autoreverses() && local > duration) local = 2 * duration - local;
    if (record.kind == "spring") return springProgress(record.damping, record.velocity, duration, local);
    return easeProgress(record.options, local / duration);
}

} // namespace render
