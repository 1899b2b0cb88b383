#include "coreimage/GridGaussian.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace coreimage {

namespace {

// A standard deviation spans at least this many grid steps: the aliasing of
// the B-spline stages falls with the fourth power of it, and at 2 it stays
// below 1e-4 of the signal, a third of the step between two dark bytes
// (docs/coreimage.md).
constexpr double kSigmaPerStep = 2.0;
// Taps whose effect on a flat area stays below this are left out.
constexpr double kSmallestTap = 1e-8;
// Points of the quadrature that turns the wanted response into taps; the
// response is smooth and the taps are few, so it is exact to rounding.
constexpr int kFrequencies = 512;

// The cubic B-spline, support (-2, 2), summing to one over integer shifts.
double cubicBSpline(double u) {
    u = std::fabs(u);
    if (u < 1) return 2.0 / 3.0 - u * u + u * u * u / 2;
    if (u < 2) return (2 - u) * (2 - u) * (2 - u) / 6;
    return 0;
}

} // namespace

GridGaussian::GridGaussian(double sigma) {
    const double s = std::max(sigma, 1e-3);
    step_ = static_cast<int>(std::floor(s / kSigmaPerStep));
    if (step_ < 2) {
        // A narrow Gaussian runs on the pixels themselves: each pixel is its
        // own grid point and the taps are the sampled Gaussian.
        step_ = 1;
        setWeights({{0, 1, 0, 0}});
        int reach = static_cast<int>(std::ceil(6 * s));
        std::vector<double> g(reach + 1);
        double total = 0;
        for (int d = 0; d <= reach; ++d) total += (d ? 2 : 1) * (g[d] = std::exp(-0.5 * d * d / (s * s)));
        for (double v : g)
            if (v / total >= kSmallestTap) taps_.push_back(static_cast<float>(v / total));
        return;
    }
    const int h = step_;
    // Pixel p of a cell lies (p + 0.5) / h of a step past the cell's left
    // grid point, so it is 1 + t, t, 1 - t and 2 - t steps from the four.
    std::vector<std::array<float, 4>> phases(h);
    for (int p = 0; p < h; ++p) {
        double t = (p + 0.5) / h;
        phases[p] = {static_cast<float>(cubicBSpline(1 + t)), static_cast<float>(cubicBSpline(t)),
                     static_cast<float>(cubicBSpline(1 - t)), static_cast<float>(cubicBSpline(2 - t))};
    }
    setWeights(phases);
    // The reduction's response at frequency w (radians a pixel): the
    // spline sampled at the pixel centres, sum_i B((i + 0.5) / h) cos((i + 0.5) w),
    // which is h at w = 0. The expansion's, averaged over where a pixel sits
    // in its cell, is the same divided by h. The FIR answers the rest:
    // G(w) h / A(w)^2, with G the Gaussian's e^(-sigma^2 w^2 / 2).
    std::vector<double> spline(2 * h);
    for (int i = 0; i < 2 * h; ++i) spline[i] = cubicBSpline((i + 0.5) / h);
    int reach = static_cast<int>(std::ceil(6 * s / h)) + 6;
    std::vector<double> g(reach + 1, 0.0);
    for (int n = 0; n < kFrequencies; ++n) {
        double theta = std::numbers::pi * (n + 0.5) / kFrequencies;  // radians a grid step
        double w = theta / h;
        // cos((i + 0.5) w) by the recurrence c(i + 1) = 2 cos(w) c(i) - c(i - 1).
        double twoCos = 2 * std::cos(w), previous = std::cos(0.5 * w), current = previous, response = 0;
        for (int i = 0; i < 2 * h; ++i) {
            response += 2 * spline[i] * current;
            double next = twoCos * current - previous;
            previous = current, current = next;
        }
        double wanted = std::exp(-0.5 * s * s * w * w) * h / (response * response);
        // g(d) = (1 / pi) integral over (0, pi) of the response times cos(d theta).
        double twoCosTheta = 2 * std::cos(theta), before = std::cos(theta), at = 1;
        for (int d = 0; d <= reach; ++d) {
            g[d] += wanted * at / kFrequencies;
            double next = twoCosTheta * at - before;
            before = at, at = next;
        }
    }
    // Flat areas stay flat: the taps sum to 1 / h exactly, as the response
    // at 0 says.
    int last = reach;
    while (last > 0 && std::fabs(g[last]) * h < kSmallestTap) --last;
    double total = g[0];
    for (int d = 1; d <= last; ++d) total += 2 * g[d];
    for (int d = 0; d <= last; ++d) taps_.push_back(static_cast<float>(g[d] / (total * h)));
}

void GridGaussian::setWeights(const std::vector<std::array<float, 4>>& phases) {
    const size_t count = phases.size();
    weights_.assign(16 * count, 0.0f);
    pairWeights_.assign(32 * count, 0.0f);
    for (size_t p = 0; p < count; ++p)
        for (int k = 0; k < 4; ++k)
            for (int lane = 0; lane < 4; ++lane) {
                weights_[16 * p + 4 * k + lane] = phases[p][k];
                pairWeights_[32 * p + 8 * k + lane] = phases[p][k];
                // The last phase has no next one in its cell; its pair is never read.
                if (p + 1 < count) pairWeights_[32 * p + 8 * k + 4 + lane] = phases[p + 1][k];
            }
}

} // namespace coreimage
