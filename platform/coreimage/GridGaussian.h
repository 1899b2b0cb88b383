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

#include "coreimage/Recipe.h"
#include "coreimage/Simd.h"

#include <vector>

namespace coreimage {

// Grid point j sits on the left (or lower) edge of pixel j step; cell m
// holds the pixels m step to (m + 1) step - 1. A pixel at phase p of cell
// m is tied to the grid points m - 1 ... m + 2 by weights(p), each weight
// held in all four lanes so that it multiplies a pixel as it is.
struct SplineWeights {
    v4sf w[4];
};

class GridGaussian {
public:
    explicit GridGaussian(double sigma);

    int step() const { return step_; }
    const SplineWeights& weights(int phase) const { return weights_[phase]; }
    // taps()[d] is the FIR's weight at a distance of d grid points.
    const std::vector<float>& taps() const { return taps_; }
    int tapReach() const { return static_cast<int>(taps_.size()) - 1; }

private:
    int step_;
    std::vector<SplineWeights> weights_;
    std::vector<float> taps_;
};

// Adds the pixels x ... x + count - 1 of a line, each through its weights,
// to the grid points they are tied to; points[0] is grid point
// floor(x / step) - 1. `sample(i)` answers pixel i. The four sums of a cell
// stay in registers until the cell is done.
template <class Sample>
inline void reduceLine(const GridGaussian& grid, int x, int count, float* points, Sample&& sample) {
    const int step = grid.step(), end = x + count;
    int cell = floorDiv(x, step);
    for (int i = x; i < end; ++cell, points += 4) {
        int cellEnd = std::min(end, (cell + 1) * step);
        v4sf s0 = {}, s1 = {}, s2 = {}, s3 = {};
        for (int phase = i - cell * step; i < cellEnd; ++i, ++phase) {
            v4sf v = sample(i);
            const SplineWeights& w = grid.weights(phase);
            s0 += w.w[0] * v, s1 += w.w[1] * v, s2 += w.w[2] * v, s3 += w.w[3] * v;
        }
        store(points, load(points) + s0);
        store(points + 4, load(points + 4) + s1);
        store(points + 8, load(points + 8) + s2);
        store(points + 12, load(points + 12) + s3);
    }
}

} // namespace coreimage
