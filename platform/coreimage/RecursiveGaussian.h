#pragma once
// A Gaussian of any standard deviation at a fixed cost per sample: the
// third-order recursive filter of Young and van Vliet, run forwards and then
// backwards. The backward pass starts from the exact state that an image
// continuing with transparent pixels would give (the boundary treatment of
// Triggs and Sdika), so a line ends as if the zeros beyond it had been
// filtered too, without filtering them.

#include <array>

namespace coreimage {

struct RecursiveGaussian {
    explicit RecursiveGaussian(double sigma);

    // w[n] = gain * x[n] + a1 * w[n-1] + a2 * w[n-2] + a3 * w[n-3], both ways.
    float gain, a1, a2, a3;
    // Backward state (y[N], y[N+1], y[N+2]) from the last forward values
    // (w[N-1], w[N-2], w[N-3]) of a line of N samples followed by zeros.
    std::array<std::array<float, 3>, 3> tail;

    // Filters lines of `count` adjacent pixels of four floats each, in
    // place. Four lines go through together, so that the four recursions
    // overlap instead of each waiting for its previous sample.
    static constexpr int kLinesAtOnce = 4;
    void filterPixelLines(float* const (&lines)[kLinesAtOnce], int count) const;
    // Filters a column of `count` rows of `width` floats, rows `rowStride`
    // floats apart, in place: each float is its own line and the rows are
    // processed as vectors.
    void filterRows(float* rows, int count, int width, int rowStride, float* scratch) const;
};

} // namespace coreimage
