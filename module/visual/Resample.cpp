#include "visual/Resample.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace visual {

namespace {

// As large as a bitmap context may be.
constexpr int kMaxSide = 32767;

// A pixel's four channels as one vector: single precision, since its
// multiplies are in every x86-64's vector unit (32-bit integer ones are
// not), and exact to far within rounding for sums of 8-bit values.
using Channels = float __attribute__((vector_size(16)));

Channels channelsAt(const float* p) {
    Channels c;
    std::memcpy(&c, p, sizeof c);
    return c;
}

// One output pixel's source pixels along one axis: `count` neighbours from
// `first`, each with its weight.
struct Footprint {
    int first = 0;
    int count = 0;
    int weights = 0;  // index of the first weight
};

struct Filter {
    std::vector<Footprint> pixels;
    std::vector<float> weights;
};

// Source pixel i covers [i, i + 1); output pixel i covers [i, i + 1) of
// the stretched picture, which is `extent` output pixels long. Beyond the
// source's ends the edge pixel repeats, and the output pixel that the
// picture covers in part keeps that part of its weight.
Filter filterFor(int sourceSize, double extent, int outputSize) {
    const double step = sourceSize / extent;  // source pixels per output pixel
    Filter filter;
    filter.pixels.reserve(outputSize);
    std::vector<double> exact;
    for (int i = 0; i < outputSize; ++i) {
        exact.clear();
        int first;
        if (step < 4.0 / 3) {
            // Bilinear between the two source pixels around the centre.
            double centre = (i + 0.5) * step - 0.5;
            first = static_cast<int>(std::floor(centre));
            double fraction = centre - first;
            exact = {1 - fraction, fraction};
        } else {
            // How much of each source pixel the output pixel's footprint covers.
            double low = i * step, high = (i + 1) * step;
            first = static_cast<int>(std::floor(low));
            for (int j = first; j < high; ++j) exact.push_back(std::min(high, j + 1.0) - std::max(low, double(j)));
        }
        double coverage = std::clamp(extent - i, 0.0, 1.0);
        double total = 0;
        for (double w : exact) total += w;

        // Taps at the same clamped position are merged, so every footprint
        // lies inside the source.
        Footprint pixel{std::clamp(first, 0, sourceSize - 1), 0, static_cast<int>(filter.weights.size())};
        for (size_t t = 0; t < exact.size(); ++t) {
            int position = std::clamp(first + static_cast<int>(t), 0, sourceSize - 1);
            auto w = static_cast<float>(exact[t] / total * coverage);
            if (position < pixel.first + pixel.count) {
                filter.weights.back() += w;
            } else {
                filter.weights.push_back(w);
                ++pixel.count;
            }
        }
        filter.pixels.push_back(pixel);
    }
    return filter;
}

} // namespace

objc::Ref<CGImage> resampled(CGImage* bitmap, CGSize size) {
    if (!bitmap) return nullptr;
    if (!(std::isfinite(size.width) && size.width > 0 && std::isfinite(size.height) && size.height > 0) ||
        std::ceil(size.width) > kMaxSide || std::ceil(size.height) > kMaxSide) {
        core::logLine("visual::resampled", __LINE__, "invalid size %gx%g; no image", size.width, size.height);
        return nullptr;
    }
    const int width = static_cast<int>(std::ceil(size.width)), height = static_cast<int>(std::ceil(size.height));
    const int sourceWidth = bitmap->width(), sourceHeight = bitmap->height();
    // Immutable pixels are shared rather than copied.
    if (size.width == sourceWidth && size.height == sourceHeight) return bitmap;

    const Filter across = filterFor(sourceWidth, size.width, width);
    const Filter down = filterFor(sourceHeight, size.height, height);
    const size_t sourceRow = static_cast<size_t>(sourceWidth) * 4, outRow = static_cast<size_t>(width) * 4;

    // Across first, each source row once, into a ring of the rows that the
    // next output rows still need; then down, over whole rows, where the
    // inner loop runs along memory.
    int ringRows = 1;
    for (const Footprint& rows : down.pixels) ringRows = std::max(ringRows, rows.count);
    std::vector<float> ring(static_cast<size_t>(ringRows) * outRow);
    std::vector<float> sourceValues(sourceRow), sums(outRow);
    auto ringRow = [&](int sourceY) { return ring.data() + static_cast<size_t>(sourceY % ringRows) * outRow; };
    int nextSourceRow = 0;

    std::vector<uint8_t> out = CGImage::storage(static_cast<size_t>(height) * outRow);
    for (int y = 0; y < height; ++y) {
        const Footprint& rows = down.pixels[y];
        nextSourceRow = std::max(nextSourceRow, rows.first);
        for (; nextSourceRow < rows.first + rows.count; ++nextSourceRow) {
            const uint8_t* in = bitmap->data() + static_cast<size_t>(nextSourceRow) * bitmap->bytesPerRow();
            for (size_t k = 0; k < sourceRow; ++k) sourceValues[k] = in[k];
            float* resampled = ringRow(nextSourceRow);
            for (int x = 0; x < width; ++x) {
                const Footprint& columns = across.pixels[x];
                const float* values = sourceValues.data() + static_cast<size_t>(columns.first) * 4;
                const float* w = across.weights.data() + columns.weights;
                Channels sum = w[0] * channelsAt(values);
                for (int t = 1; t < columns.count; ++t) sum += w[t] * channelsAt(values + 4 * t);
                std::memcpy(resampled + static_cast<size_t>(x) * 4, &sum, sizeof sum);
            }
        }
        // Sums are never negative: a half added and the fraction cut rounds them.
        uint8_t* row = out.data() + static_cast<size_t>(y) * outRow;
        const float* w = down.weights.data() + rows.weights;
        const float* first = ringRow(rows.first);
        if (rows.count == 2) {
            const float* second = ringRow(rows.first + 1);
            for (size_t k = 0; k < outRow; ++k)
                row[k] = static_cast<uint8_t>(static_cast<int>(w[0] * first[k] + w[1] * second[k] + 0.5f));
            continue;
        }
        for (size_t k = 0; k < outRow; ++k) sums[k] = w[0] * first[k] + 0.5f;
        for (int t = 1; t < rows.count; ++t) {
            const float* next = ringRow(rows.first + t);
            for (size_t k = 0; k < outRow; ++k) sums[k] += w[t] * next[k];
        }
        for (size_t k = 0; k < outRow; ++k) row[k] = static_cast<uint8_t>(static_cast<int>(sums[k]));
    }
    return CGImage::create(width, height, std::move(out), width * 4);
}

} // namespace visual
