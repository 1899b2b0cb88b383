#include "render/BackdropBlur.h"

#include "coreimage/ChainKernels.h"
#include "coreimage/GaussianBlur.h"
#include "coreimage/GridGaussian.h"
#include "objc/Weak.h"
#include "quartz/CGImage.h"
#include "uikit/UIView.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace render {

namespace {

using coreimage::PixelRect;

constexpr double kReachSigmas = 4;
constexpr float kByte = 1.0f / 255;

// The picture behind, its edge pixels repeated beyond it, as Core Image
// samples: each stored byte over 255, in the stored order (the blur treats
// the four channels alike). Coordinates are the picture's, moved so that
// the blurred region starts at (0, 0): the blur's grid then sits alike
// wherever the region lies, and equal pixels give equal bytes.
class BehindRows final : public coreimage::RowSource {
public:
    BehindRows(const Picture& behind, int originX, int originY) : behind_(behind), originX_(originX), originY_(originY) {}

    void row(int y, int x, int count, float* out) override {
        const uint8_t* line = lineOf(y);
        Runs runs = runsOf(x, count);
        for (int i = 0; i < runs.begin; ++i) toSamples(line, 1, out + 4 * i);
        if (runs.end > runs.begin)
            toSamples(line + 4 * static_cast<size_t>(x + originX_ + runs.begin), runs.end - runs.begin, out + 4 * runs.begin);
        for (int i = runs.end; i < count; ++i) toSamples(line + 4 * static_cast<size_t>(behind_.width - 1), 1, out + 4 * i);
    }

    // What repeats is reduced once: a row beyond the top or bottom edge
    // adds the reduction of the edge row again, and the columns beyond the
    // left and right edges add their edge pixel times the weights that the
    // run of columns gives each grid point.
    void reduceRow(int y, int x, int count, const coreimage::GridGaussian& grid, float* points) override {
        const int source = std::clamp(y + originY_, 0, behind_.height - 1);
        const bool repeated = source != y + originY_;
        if (repeated && source == reducedRow_ && x == reducedX_ && count == reducedCount_)
            return coreimage::chainKernels().addScaled(points, reduced_.data(), 1.0f, reduced_.size());
        if (!repeated) return reduceLine(lineOf(y), x, count, grid, points);
        reduced_.assign(pointFloats(x, count, grid.step()), 0.0f);
        reduceLine(lineOf(y), x, count, grid, reduced_.data());
        reducedRow_ = source, reducedX_ = x, reducedCount_ = count;
        coreimage::chainKernels().addScaled(points, reduced_.data(), 1.0f, reduced_.size());
    }

private:
    // Of a span of `count` columns from x, [begin, end) lie inside the picture.
    struct Runs {
        int begin, end;
    };
    Runs runsOf(int x, int count) const {
        const int first = x + originX_;
        const int begin = std::clamp(-first, 0, count);
        return {begin, std::clamp(behind_.width - first, begin, count)};
    }
    const uint8_t* lineOf(int y) const {
        return behind_.pixels + static_cast<size_t>(std::clamp(y + originY_, 0, behind_.height - 1)) * behind_.stride;
    }
    static void toSamples(const uint8_t* bytes, int pixels, float* out) {
        for (int k = 0; k < 4 * pixels; ++k) out[k] = bytes[k] * kByte;
    }
    // Floats of the grid points a span of columns is tied to (GridGaussian.h).
    static size_t pointFloats(int x, int count, int step) {
        return 4 * static_cast<size_t>(coreimage::floorDiv(x + count - 1, step) + 2 - (coreimage::floorDiv(x, step) - 1) + 1);
    }

    void reduceLine(const uint8_t* line, int x, int count, const coreimage::GridGaussian& grid, float* points) {
        const coreimage::ChainKernels& kernels = coreimage::chainKernels();
        const int step = grid.step(), firstCell = coreimage::floorDiv(x, step);
        // Grid points of the run of columns from `at` start this many floats into `points`.
        auto offset = [&](int at) { return 4 * static_cast<size_t>(coreimage::floorDiv(at, step) - firstCell); };
        Runs runs = runsOf(x, count);
        if (runs.end > runs.begin) {
            const int at = x + runs.begin, n = runs.end - runs.begin;
            samples_.resize(4 * static_cast<size_t>(n));
            toSamples(line + 4 * static_cast<size_t>(at + originX_), n, samples_.data());
            kernels.reduceSamples(samples_.data(), n, grid.line(at - coreimage::floorDiv(at, step) * step), points + offset(at));
        }
        if (runs.begin > 0) addRun(leftWeights_, line, x, runs.begin, grid, points + offset(x));
        if (runs.end < count)
            addRun(rightWeights_, line + 4 * static_cast<size_t>(behind_.width - 1), x + runs.end, count - runs.end, grid,
                   points + offset(x + runs.end));
    }

    // The weights a run of `n` columns from `at` gives its grid points (made
    // once: every row asks for the same runs), times the pixel repeated there.
    struct RunWeights {
        int at = 0, n = 0;
        std::vector<float> weights;
    };
    void addRun(RunWeights& run, const uint8_t* pixel, int at, int n, const coreimage::GridGaussian& grid, float* points) {
        const int step = grid.step();
        if (run.weights.empty() || run.at != at || run.n != n) {
            std::vector<float> ones(4 * static_cast<size_t>(n), 1.0f);
            run = {at, n, std::vector<float>(pointFloats(at, n, step), 0.0f)};
            coreimage::chainKernels().reduceSamples(ones.data(), n, grid.line(at - coreimage::floorDiv(at, step) * step), run.weights.data());
        }
        float sample[4];
        toSamples(pixel, 1, sample);
        for (size_t k = 0; k < run.weights.size(); ++k) points[k] += run.weights[k] * sample[k % 4];
    }

    Picture behind_;
    int originX_, originY_;
    std::vector<float> samples_, reduced_;
    int reducedRow_ = -1, reducedX_ = 0, reducedCount_ = 0;
    RunWeights leftWeights_, rightWeights_;
};

// The picture behind as far as the blur of the region reaches: beyond that
// it is transparent, and nothing there moves an output.
class BehindRecipe final : public coreimage::Recipe {
public:
    BehindRecipe(const Picture& behind, PixelBox region, int reach)
        : Recipe({{-double(reach), -double(reach)}, {double(region.width + 2 * reach), double(region.height + 2 * reach)}}),
          behind_(behind), region_(region) {}

    std::unique_ptr<coreimage::RowSource> rows(const PixelRect&) const override {
        return std::make_unique<BehindRows>(behind_, region_.x, region_.y);
    }

private:
    Picture behind_;
    PixelBox region_;
};

// Blurred samples back to stored bytes, rounded half up; a colour never
// exceeds its alpha, so the result stays premultiplied.
void storeBytes(const float* samples, int count, uint8_t* out) {
    int i = 0;
#if defined(__SSE2__)
    static_assert(CGImage::kAlpha == 3, "the alpha is the last byte of a pixel");
    // Four pixels at a time: the packs saturate to 0...255, and each
    // pixel's alpha, spread over its four bytes, caps its colours.
    const __m128 scale = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= count; i += 4, samples += 16, out += 16) {
        __m128i q[4];
        for (int k = 0; k < 4; ++k) q[k] = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(samples + 4 * k), scale), half));
        __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
        __m128i alpha = _mm_and_si128(bytes, alphaByte);
        alpha = _mm_or_si128(alpha, _mm_srli_epi32(alpha, 8));
        alpha = _mm_or_si128(alpha, _mm_srli_epi32(alpha, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_min_epu8(bytes, alpha));
    }
#endif
    constexpr int kAlpha = CGImage::kAlpha;
    for (; i < count; ++i, samples += 4, out += 4) {
        int q[4];
        for (int c = 0; c < 4; ++c) q[c] = std::clamp(static_cast<int>(samples[c] * 255.0f + 0.5f), 0, 255);
        for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(std::min(q[c], q[kAlpha]));
    }
}

// The blur spreads no wider than Core Image's Gaussian does, so the reach
// stays a number of pixels an int holds, whatever radius a layer asks for.
double usableSigma(double sigma) { return std::min(sigma, coreimage::GaussianBlurRecipe::kLargestSigma); }

} // namespace

int backdropReach(double sigma) { return static_cast<int>(std::ceil(kReachSigmas * usableSigma(sigma))); }

owned::CairoSurface blurBehind(const Picture& behind, PixelBox region, double sigma) {
    sigma = usableSigma(sigma);
    owned::CairoSurface blurred(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, region.width, region.height));
    if (cairo_surface_status(blurred.get()) != CAIRO_STATUS_SUCCESS) return blurred;
    coreimage::GaussianBlurRecipe blur(std::make_shared<BehindRecipe>(behind, region, backdropReach(sigma)), sigma);
    auto rows = blur.rows({0, 0, region.width, region.height});
    uint8_t* out = cairo_image_surface_get_data(blurred.get());
    const int stride = cairo_image_surface_get_stride(blurred.get());
    std::vector<float> line(4 * static_cast<size_t>(region.width));
    for (int y = 0; y < region.height; ++y) {
        rows->row(y, 0, region.width, line.data());
        storeBytes(line.data(), region.width, out + static_cast<size_t>(y) * stride);
    }
    cairo_surface_mark_dirty(blurred.get());
    return blurred;
}

namespace {

// What a blur was made from: the pixels it read (the region and as much
// around it as the blur reaches, inside the picture), where the region lies
// among them and the standard deviation. Beyond the pixels kept the blur
// repeats the picture's edge or sees nothing, and which of the two follows
// from the region, the reach and the kept box: the key holds everything.
struct BlurInput {
    double sigma = 0;
    PixelBox region;  // relative to the kept pixels
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width x height, rows packed

    static BlurInput of(const Picture& behind, PixelBox region, double sigma, PixelBox read) {
        BlurInput input{sigma, {region.x - read.x, region.y - read.y, region.width, region.height}, read.width, read.height, {}};
        input.pixels.resize(4 * static_cast<size_t>(read.width) * read.height);
        for (int y = 0; y < read.height; ++y)
            std::memcpy(input.pixels.data() + 4 * static_cast<size_t>(y) * read.width, rowOf(behind, read, y), 4 * static_cast<size_t>(read.width));
        return input;
    }

    bool sameAs(const Picture& behind, PixelBox region, double sigma, PixelBox read) const {
        if (sigma != this->sigma || width != read.width || height != read.height) return false;
        if (!(this->region == PixelBox{region.x - read.x, region.y - read.y, region.width, region.height})) return false;
        for (int y = 0; y < height; ++y)
            if (std::memcmp(pixels.data() + 4 * static_cast<size_t>(y) * width, rowOf(behind, read, y), 4 * static_cast<size_t>(width)) != 0)
                return false;
        return true;
    }

    static const uint8_t* rowOf(const Picture& behind, PixelBox read, int y) {
        return behind.pixels + static_cast<size_t>(read.y + y) * behind.stride + 4 * static_cast<size_t>(read.x);
    }
};

struct CachedBlur {
    objc::Weak<CALayer> owner;
    BlurInput input;
    owned::CairoSurface blurred;
};

struct BackdropCache {
    std::mutex lock;
    std::unordered_map<const CALayer*, CachedBlur> blurs;
    BackdropCacheCounts counts;
};

BackdropCache& cache() {
    static auto* made = new BackdropCache;  // outlives every layer drawn at exit
    return *made;
}

owned::CairoSurface shared(cairo_surface_t* surface) { return owned::CairoSurface(cairo_surface_reference(surface)); }

} // namespace

owned::CairoSurface cachedBlurBehind(const CALayer* backdrop, const Picture& behind, PixelBox region, double sigma) {
    sigma = usableSigma(sigma);
    int reach = backdropReach(sigma);
    int x0 = std::max(region.x - reach, 0), y0 = std::max(region.y - reach, 0);
    int x1 = std::min(region.x + region.width + reach, behind.width), y1 = std::min(region.y + region.height + reach, behind.height);
    PixelBox read{x0, y0, x1 - x0, y1 - y0};

    BackdropCache& all = cache();
    std::lock_guard<std::mutex> hold(all.lock);
    // The input decides the blur: a kept one is right for whatever layer
    // now asks with the same input, even one at the address of a layer
    // that went away. The owner only tells when an entry can go.
    auto found = all.blurs.find(backdrop);
    if (found != all.blurs.end() && found->second.blurred && found->second.input.sameAs(behind, region, sigma, read)) {
        if (found->second.owner.expired()) found->second.owner = objc::Weak<CALayer>(const_cast<CALayer*>(backdrop));
        ++all.counts.reused;
        return shared(found->second.blurred.get());
    }
    std::erase_if(all.blurs, [](const auto& entry) { return entry.second.owner.expired(); });
    ++all.counts.blurred;
    owned::CairoSurface blurred = blurBehind(behind, region, sigma);
    CachedBlur& entry = all.blurs[backdrop];
    entry = {objc::Weak<CALayer>(const_cast<CALayer*>(backdrop)), BlurInput::of(behind, region, sigma, read), shared(blurred.get())};
    return blurred;
}

BackdropCacheCounts backdropCacheCounts() {
    std::lock_guard<std::mutex> hold(cache().lock);
    return cache().counts;
}

} // namespace render
