#pragma once
// A Gaussian of any standard deviation at a cost per pixel that does not
// depend on it. The image is reduced onto a grid of points `step` pixels
// apart through cubic B-spline weights, filtered there by a short
// symmetric FIR, and expanded back to pixels through the same B-spline.
// The FIR is designed in frequency so that the three stages together
// answer exactly the Gaussian's spectrum; what is left is the aliasing of
// the two B-spline stages, which the spline's fourth-order zeros at the
// grid's harmonics keep near (step / (2 pi sigma))^4. Details and the
// measured accuracy are in docs/coreimage.md.

#include "coreimage/ChainKernels.h"
#include "coreimage/Recipe.h"

#include <array>
#include <vector>

namespace coreimage {

// Grid point j sits on the left (or lower) edge of pixel j step; cell m
// holds the pixels m step to (m + 1) step - 1. A pixel at phase p of cell
// m is tied to the grid points m - 1 ... m + 2 by weights(p).
class GridGaussian {
public:
    explicit GridGaussian(double sigma);

    int step() const { return step_; }
    // The four weights of a phase, each repeated in four lanes (16 floats),
    // so that it multiplies a pixel as it is.
    const float* weights(int phase) const { return weights_.data() + 16 * static_cast<size_t>(phase); }
    // The weights in the form the chain's loops take (GridLine), with those
    // of two neighbouring phases side by side, starting at `phase`.
    GridLine line(int phase) const { return {step_, phase, weights_.data(), pairWeights_.data()}; }
    // taps()[d] is the FIR's weight at a distance of d grid points.
    const std::vector<float>& taps() const { return taps_; }
    int tapReach() const { return static_cast<int>(taps_.size()) - 1; }

private:
    // The weights of each phase's four points.
    void setWeights(const std::vector<std::array<float, 4>>& phases);

    int step_;
    std::vector<float> weights_, pairWeights_;
    std::vector<float> taps_;
};

} // namespace coreimage
