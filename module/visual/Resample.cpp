#include "visual/Resample.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Halving both sides, the commonest shrink (a picture made for twice the
// pixels per point), averages each 2 x 2 block with weights of a quarter:
// the sum of the four bytes, plus 2, over 4, which is what the footprint
// filter's float sums give for these weights, computed on whole numbers.
uint8_t averageOfBlock(const uint8_t* top, const uint8_t* bottom) {
    return static_cast<uint8_t>((top[0] + top[4] + bottom[0] + bottom[4] + 2) >> 2);
}

void halveRow(const uint8_t* top, const uint8_t* bottom, uint8_t* out, int width) {
    int x = 0;
#if defined(__SSE2__)
    // Four output pixels from eight source pixels of each row, in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
    auto pairSums = [&](const uint8_t* t, const uint8_t* b) {
        __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
        __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        // Lanes of two pixels each, the rows added: [p0 | p1], [p2 | p3].
        __m128i first = _mm_add_epi16(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero));
        __m128i second = _mm_add_epi16(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero));
        // [p0 | p2] + [p1 | p3]: the sums of pixel pairs 0-1 and 2-3.
        return _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
    };
    for (; x + 4 <= width; x += 4) {
        __m128i low = _mm_srli_epi16(_mm_add_epi16(pairSums(top + 8 * x, bottom + 8 * x), two), 2);
        __m128i high = _mm_srli_epi16(_mm_add_epi16(pairSums(top + 8 * x + 16, bottom + 8 * x + 16), two), 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < width; ++x)
        for (int c = 0; c < 4; ++c) out[4 * x + c] = averageOfBlock(top + 8 * x + c, bottom + 8 * x + c);
}

objc::Ref<CGImage> halved(const CGImage& bitmap) {
    const int width = bitmap.width() / 2, height = bitmap.height() / 2;
    const size_t outRow = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> out = CGImage::storage(static_cast<size_t>(height) * outRow);
    for (int y = 0; y < height; ++y) {
        const uint8_t* top = bitmap.data() + static_cast<size_t>(2 * y) * bitmap.bytesPerRow();
        halveRow(top, top + bitmap.bytesPerRow(), out.data() + static_cast<size_t>(y) * outRow, width);
    }
    return CGImage::create(width, height, std::move(out), width * 4);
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
    if (size.width == width && size.height == height && 2 * width == sourceWidth && 2 * height == sourceHeight)
        return halved(*bitmap);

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
