#pragma once
// The artwork chain computed the slow, plain way, in double precision: the
// same working space (linear-light sRGB, premultiplied), a Gaussian by
// direct convolution with its sampled kernel over transparent surroundings,
// and the same encoding back to stored bytes. The blur accuracy test and
// the accuracy table (bench/coreimage/BlurAccuracy.cpp) measure the
// renderer against it.

#include "quartz/CGImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace exact {

// Samples of a rectangle of pixels in Core Image coordinates (y up), four
// doubles each, rows from the bottom.
struct Plane {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<double> v;

    Plane(int x0, int y0, int w, int h) : x(x0), y(y0), width(w), height(h), v(4 * static_cast<size_t>(w) * h, 0.0) {}
    double* at(int px, int py) { return v.data() + 4 * (static_cast<size_t>(py - y) * width + (px - x)); }
    const double* at(int px, int py) const { return v.data() + 4 * (static_cast<size_t>(py - y) * width + (px - x)); }
};

inline double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double toEncoded(double l) { return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055; }

// A stored bitmap in the working space, over its own extent.
inline Plane decode(const CGImage& image) {
    Plane out(0, 0, image.width(), image.height());
    for (int r = 0; r < image.height(); ++r)
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t* q = image.data() + static_cast<size_t>(r) * image.bytesPerRow() + 4 * x;
            unsigned a = q[CGImage::kAlpha];
            double* p = out.at(x, image.height() - 1 - r);
            for (int c = 0; c < 3; ++c) {
                unsigned byte = q[c == 0 ? CGImage::kRed : c == 1 ? CGImage::kGreen : CGImage::kBlue];
                unsigned colour = a == 0 ? 0 : std::min(255u, (byte * 255 + a / 2) / a);
                p[c] = toLinear(colour / 255.0) * (a / 255.0);
            }
            p[3] = a / 255.0;
        }
    return out;
}

// Runs body(i) for i in [0, count) over `threads` threads.
template <class Body>
void parallel(int count, int threads, Body body) {
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(threads, 1); ++t)
        pool.emplace_back([&, t] {
            for (int i = t; i < count; i += std::max(threads, 1)) body(i);
        });
    for (auto& thread : pool) thread.join();
}

// The Gaussian of `sigma` of `in` (transparent outside it) over `region`,
// kernel sampled and normalised, cut where it falls below 1e-12 of its peak.
inline Plane gaussian(const Plane& in, double sigma, int x0, int y0, int w, int h, int threads = 1) {
    int reach = static_cast<int>(std::ceil(7.5 * sigma));
    std::vector<double> kernel(2 * reach + 1);
    double total = 0;
    for (int d = -reach; d <= reach; ++d) total += kernel[d + reach] = std::exp(-0.5 * d * d / (sigma * sigma));
    for (double& k : kernel) k /= total;
    // Along rows, for every input row, into the region's columns.
    Plane across(x0, in.y, w, in.height);
    parallel(in.height, threads, [&](int r) {
        int py = in.y + r;
        for (int px = x0; px < x0 + w; ++px) {
            double sum[4] = {};
            for (int sx = std::max(in.x, px - reach); sx <= std::min(in.x + in.width - 1, px + reach); ++sx) {
                const double* s = in.at(sx, py);
                double k = kernel[sx - px + reach];
                for (int c = 0; c < 4; ++c) sum[c] += k * s[c];
            }
            std::copy(sum, sum + 4, across.at(px, py));
        }
    });
    Plane out(x0, y0, w, h);
    parallel(h, threads, [&](int r) {
        int py = y0 + r;
        for (int px = x0; px < x0 + w; ++px) {
            double sum[4] = {};
            for (int sy = std::max(in.y, py - reach); sy <= std::min(in.y + in.height - 1, py + reach); ++sy) {
                const double* s = across.at(px, sy);
                double k = kernel[sy - py + reach];
                for (int c = 0; c < 4; ++c) sum[c] += k * s[c];
            }
            std::copy(sum, sum + 4, out.at(px, py));
        }
    });
    return out;
}

// Saturation, brightness and contrast on the unpremultiplied colour, with
// the Rec. 709 luma, as one map of the premultiplied sample.
inline void colorControls(Plane& plane, double saturation, double brightness, double contrast) {
    const double luma[3] = {0.2125, 0.7154, 0.0721};
    for (size_t i = 0; i < plane.v.size(); i += 4) {
        double* p = plane.v.data() + i;
        double a = p[3], u[3];
        for (int c = 0; c < 3; ++c) u[c] = (p[c] + brightness * a - 0.5 * a) * contrast + 0.5 * a;
        double y = luma[0] * u[0] + luma[1] * u[1] + luma[2] * u[2];
        for (int c = 0; c < 3; ++c) p[c] = y + saturation * (u[c] - y);
    }
}

// The PDF colour dodge of each sample over a constant premultiplied
// backdrop, source over.
inline void colorDodge(Plane& plane, const std::array<double, 4>& backdrop) {
    double da = backdrop[3];
    for (size_t i = 0; i < plane.v.size(); i += 4) {
        double* p = plane.v.data() + i;
        double sa = p[3];
        for (int c = 0; c < 3; ++c) {
            double sc = p[c], dc = backdrop[c];
            double mixed = sc * (1 - da) + dc * (1 - sa);
            double dodge = dc <= 0 ? 0 : sa - sc <= 0 ? sa * da : std::min(da, dc * sa / (sa - sc)) * sa;
            p[c] = dodge + mixed;
        }
        p[3] = sa + da * (1 - sa);
    }
}

// Stored bytes, top row first, as the renderer writes them: alpha rounded,
// colour unpremultiplied by the alpha itself (also where the alpha is just
// below 1 and stores as 255), clamped, encoded and rounded, premultiplied
// again.
inline std::vector<uint8_t> encode(const Plane& plane) {
    std::vector<uint8_t> bytes(4 * static_cast<size_t>(plane.width) * plane.height);
    for (int r = 0; r < plane.height; ++r)
        for (int x = 0; x < plane.width; ++x) {
            const double* p = plane.at(plane.x + x, plane.y + plane.height - 1 - r);
            double a = std::clamp(p[3], 0.0, 1.0);
            unsigned a8 = static_cast<unsigned>(a * 255 + 0.5);
            uint8_t* q = bytes.data() + 4 * (static_cast<size_t>(r) * plane.width + x);
            for (int c = 0; c < 3; ++c) {
                double colour = std::clamp(p[c], 0.0, 1.0);
                if (a < 1) colour = a > 0 ? std::clamp(colour / a, 0.0, 1.0) : 0;
                unsigned byte = static_cast<unsigned>(std::lround(255 * toEncoded(colour)));
                q[c == 0 ? CGImage::kRed : c == 1 ? CGImage::kGreen : CGImage::kBlue] =
                    static_cast<uint8_t>((byte * a8 + 127) / 255);
            }
            q[CGImage::kAlpha] = static_cast<uint8_t>(a8);
        }
    return bytes;
}

// The stored bytes of a region (x0, y0, width, height in Core Image
// coordinates, rows top first) that lie within `band` pixels of the edges
// of a picture of pictureWidth x pictureHeight at the origin, where the
// alpha falls away and colours divide by alphas just below 1.
inline std::vector<uint8_t> edgeBand(const std::vector<uint8_t>& bytes, int x0, int y0, int width, int height,
                                     int pictureWidth, int pictureHeight, int band) {
    auto near = [band](int v, int size) { return std::min(std::abs(v), std::abs(v - (size - 1))) <= band; };
    std::vector<uint8_t> out;
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) {
            int px = x0 + x, py = y0 + height - 1 - r;
            if (!near(px, pictureWidth) && !near(py, pictureHeight)) continue;
            auto at = bytes.begin() + 4 * (static_cast<std::ptrdiff_t>(r) * width + x);
            out.insert(out.end(), at, at + 4);
        }
    return out;
}

// How far two sets of stored bytes are apart, in levels of 8 bits.
struct Errors {
    int largest = 0;
    double mean = 0;
    double overOne = 0;  // share of values more than one level off
};

inline Errors compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Errors e;
    size_t over = 0;
    double total = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int d = std::abs(int(a[i]) - int(b[i]));
        e.largest = std::max(e.largest, d);
        total += d;
        over += d > 1;
    }
    e.mean = total / static_cast<double>(a.size());
    e.overOne = static_cast<double>(over) / static_cast<double>(a.size());
    return e;
}

} // namespace exact
