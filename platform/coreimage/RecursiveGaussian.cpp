#include "coreimage/RecursiveGaussian.h"

#include "coreimage/Simd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace coreimage {

RecursiveGaussian::RecursiveGaussian(double sigma) {
    // The published fit for q holds from sigma 0.5 upwards; smaller radii
    // are filtered as 0.5.
    double s = std::max(sigma, 0.5);
    double q = s >= 2.5 ? 0.98711 * s - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * s);
    double q2 = q * q, q3 = q2 * q;
    double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
    double b1 = 2.44413 * q + 2.85619 * q2 + 1.26661 * q3;
    double b2 = -(1.4281 * q2 + 1.26661 * q3);
    double b3 = 0.422205 * q3;
    a1 = static_cast<float>(b1 / b0);
    a2 = static_cast<float>(b2 / b0);
    a3 = static_cast<float>(b3 / b0);
    // The gain is taken from the rounded feedback so that the filter keeps
    // a flat area flat: with a large radius it is tiny, and rounding it
    // separately would brighten or darken the picture.
    double c1 = a1, c2 = a2, c3 = a3;
    double g = 1 - (c1 + c2 + c3);
    gain = static_cast<float>(g);

    // The tail state is linear in the three last forward values; find it by
    // running both passes over the zeros beyond the line for each unit
    // state, long enough for the response to die out.
    int length = static_cast<int>(30 * s) + 64;
    std::vector<double> w(length), y(length + 3);
    for (int j = 0; j < 3; ++j) {
        double p1 = j == 0, p2 = j == 1, p3 = j == 2;  // w[N-1], w[N-2], w[N-3]
        for (int n = 0; n < length; ++n) {
            w[n] = c1 * p1 + c2 * p2 + c3 * p3;
            p3 = p2, p2 = p1, p1 = w[n];
        }
        std::fill(y.begin(), y.end(), 0.0);
        for (int n = length - 1; n >= 0; --n) y[n] = g * w[n] + c1 * y[n + 1] + c2 * y[n + 2] + c3 * y[n + 3];
        for (int i = 0; i < 3; ++i) tail[i][j] = static_cast<float>(y[i]);
    }
}

void RecursiveGaussian::filterPixelLines(float* const (&lines)[kLinesAtOnce], int count) const {
    if (count <= 0) return;
    constexpr int L = kLinesAtOnce;
    const v4sf g = {gain, gain, gain, gain};
    const v4sf k1 = {a1, a1, a1, a1}, k2 = {a2, a2, a2, a2}, k3 = {a3, a3, a3, a3};
    // The newest state is added last, so each step waits on one multiply
    // and one add of the previous one.
    v4sf w1[L] = {}, w2[L] = {}, w3[L] = {};
    for (int n = 0; n < count; ++n) {
        for (int l = 0; l < L; ++l) {
            float* p = lines[l] + 4 * n;
            v4sf w = ((k1 * w1[l] + k2 * w2[l]) + k3 * w3[l]) + g * load(p);
            store(p, w);
            w3[l] = w2[l], w2[l] = w1[l], w1[l] = w;
        }
    }
    v4sf y1[L], y2[L], y3[L];
    for (int l = 0; l < L; ++l) {
        y1[l] = tail[0][0] * w1[l] + tail[0][1] * w2[l] + tail[0][2] * w3[l];
        y2[l] = tail[1][0] * w1[l] + tail[1][1] * w2[l] + tail[1][2] * w3[l];
        y3[l] = tail[2][0] * w1[l] + tail[2][1] * w2[l] + tail[2][2] * w3[l];
    }
    for (int n = count - 1; n >= 0; --n) {
        for (int l = 0; l < L; ++l) {
            float* p = lines[l] + 4 * n;
            v4sf y = ((k1 * y1[l] + k2 * y2[l]) + k3 * y3[l]) + g * load(p);
            store(p, y);
            y3[l] = y2[l], y2[l] = y1[l], y1[l] = y;
        }
    }
}

void RecursiveGaussian::filterRows(float* rows, int count, int width, int rowStride, float* scratch) const {
    if (count <= 0 || width <= 0) return;
    const float g = gain, k1 = a1, k2 = a2, k3 = a3;
    // scratch holds four rows: a zero row and the three tail rows.
    float* zero = scratch;
    std::memset(zero, 0, sizeof(float) * width);
    auto at = [&](int n) { return n >= 0 ? rows + static_cast<size_t>(n) * rowStride : zero; };
    for (int n = 0; n < count; ++n) {
        float* __restrict w = at(n);
        const float* __restrict w1 = at(n - 1);
        const float* __restrict w2 = at(n - 2);
        const float* __restrict w3 = at(n - 3);
        for (int i = 0; i < width; ++i) w[i] = ((k1 * w1[i] + k2 * w2[i]) + k3 * w3[i]) + g * w[i];
    }
    float* t[3] = {scratch + width, scratch + 2 * width, scratch + 3 * width};
    {
        const float* __restrict u1 = at(count - 1);
        const float* __restrict u2 = at(count - 2);
        const float* __restrict u3 = at(count - 3);
        for (int r = 0; r < 3; ++r) {
            float* __restrict out = t[r];
            const float m1 = tail[r][0], m2 = tail[r][1], m3 = tail[r][2];
            for (int i = 0; i < width; ++i) out[i] = m1 * u1[i] + m2 * u2[i] + m3 * u3[i];
        }
    }
    // Backward, in place: row n's forward value is read just before its
    // final value replaces it.
    auto after = [&](int n) { return n < count ? rows + static_cast<size_t>(n) * rowStride : t[n - count]; };
    for (int n = count - 1; n >= 0; --n) {
        float* __restrict y = rows + static_cast<size_t>(n) * rowStride;
        const float* __restrict y1 = after(n + 1);
        const float* __restrict y2 = after(n + 2);
        const float* __restrict y3 = after(n + 3);
        for (int i = 0; i < width; ++i) y[i] = ((k1 * y1[i] + k2 * y2[i]) + k3 * y3[i]) + g * y[i];
    }
}

} // namespace coreimage
