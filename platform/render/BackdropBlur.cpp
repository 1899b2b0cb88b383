#include "render/BackdropBlur.h"

#include "coreimage/ChainKernels.h"
#include "coreimage/GaussianBlur.h"
#include "coreimage/GridGaussian.h"
#include "objc/Weak.h"
#include "quartz/CGImage.h"
#include "uikit/UIView.h"

#include <algorithm>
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
        const uint8_t* line = behind_.pixels + static_cast<size_t>(sourceRow(y)) * behind_.stride;
        // Columns [begin, end) of the span lie inside the picture.
        const int first = x + originX_;
        const int begin = std::clamp(-first, 0, count), end = std::clamp(behind_.width - first, begin, count);
        for (int i = 0; i < begin; ++i) copy(line, out + 4 * i);
        if (end > begin) {
            const uint8_t* in = line + 4 * static_cast<size_t>(first + begin);
            for (int k = 4 * begin; k < 4 * end; ++k) out[k] = *in++ * kByte;
        }
        for (int i = end; i < count; ++i) copy(line + 4 * static_cast<size_t>(behind_.width - 1), out + 4 * i);
    }

    // Rows beyond the top and bottom edges repeat an edge row: their
    // reduction is made once and added again.
    void reduceRow(int y, int x, int count, const coreimage::GridGaussian& grid, float* points) override {
        const coreimage::ChainKernels& kernels = coreimage::chainKernels();
        const int step = grid.step(), cell = coreimage::floorDiv(x, step);
        int source = sourceRow(y);
        bool repeated = source != y + originY_;
        if (!repeated || source != reducedRow_ || x != reducedX_ || count != reducedCount_) {
            samples_.resize(4 * static_cast<size_t>(count));
            row(y, x, count, samples_.data());
            if (!repeated) return kernels.reduceSamples(samples_.data(), count, grid.line(x - cell * step), points);
            int last = coreimage::floorDiv(x + count - 1, step) + 2;
            reduced_.assign(4 * static_cast<size_t>(last - (cell - 1) + 1), 0.0f);
            kernels.reduceSamples(samples_.data(), count, grid.line(x - cell * step), reduced_.data());
            reducedRow_ = source, reducedX_ = x, reducedCount_ = count;
        }
        kernels.addScaled(points, reduced_.data(), 1.0f, reduced_.size());
    }

private:
    int sourceRow(int y) const { return std::clamp(y + originY_, 0, behind_.height - 1); }
    static void copy(const uint8_t* pixel, float* out) {
        for (int c = 0; c < 4; ++c) out[c] = pixel[c] * kByte;
    }

    Picture behind_;
    int originX_, originY_;
    std::vector<float> samples_, reduced_;
    int reducedRow_ = -1, reducedX_ = 0, reducedCount_ = 0;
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

// A blurred sample back to a stored byte; a colour never exceeds its alpha.
uint8_t storedByte(float v, int limit) { return static_cast<uint8_t>(std::clamp(static_cast<int>(v * 255 + 0.5f), 0, limit)); }

} // namespace

int backdropReach(double sigma) { return static_cast<int>(std::ceil(kReachSigmas * sigma)); }

quartz::CairoSurfacePtr blurBehind(const Picture& behind, PixelBox region, double sigma) {
    quartz::CairoSurfacePtr blurred(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, region.width, region.height));
    if (cairo_surface_status(blurred.get()) != CAIRO_STATUS_SUCCESS) return blurred;
    coreimage::GaussianBlurRecipe blur(std::make_shared<BehindRecipe>(behind, region, backdropReach(sigma)), sigma);
    auto rows = blur.rows({0, 0, region.width, region.height});
    uint8_t* out = cairo_image_surface_get_data(blurred.get());
    const int stride = cairo_image_surface_get_stride(blurred.get());
    std::vector<float> line(4 * static_cast<size_t>(region.width));
    constexpr int kAlpha = CGImage::kAlpha;
    for (int y = 0; y < region.height; ++y) {
        rows->row(y, 0, region.width, line.data());
        uint8_t* pixel = out + static_cast<size_t>(y) * stride;
        for (const float* sample = line.data(); sample < line.data() + line.size(); sample += 4, pixel += 4) {
            int alpha = storedByte(sample[kAlpha], 255);
            for (int c = 0; c < 4; ++c) pixel[c] = c == kAlpha ? alpha : storedByte(sample[c], alpha);
        }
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
    quartz::CairoSurfacePtr blurred;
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

quartz::CairoSurfacePtr shared(cairo_surface_t* surface) { return quartz::CairoSurfacePtr(cairo_surface_reference(surface)); }

} // namespace

quartz::CairoSurfacePtr cachedBlurBehind(const CALayer* backdrop, const Picture& behind, PixelBox region, double sigma) {
    int reach = backdropReach(sigma);
    int x0 = std::max(region.x - reach, 0), y0 = std::max(region.y - reach, 0);
    int x1 = std::min(region.x + region.width + reach, behind.width), y1 = std::min(region.y + region.height + reach, behind.height);
    PixelBox read{x0, y0, x1 - x0, y1 - y0};

    BackdropCache& all = cache();
    std::lock_guard<std::mutex> hold(all.lock);
    auto found = all.blurs.find(backdrop);
    // A layer at the address of one that went away is another layer.
    if (found != all.blurs.end() && found->second.owner.lock().get() == backdrop && found->second.blurred &&
        found->second.input.sameAs(behind, region, sigma, read)) {
        ++all.counts.reused;
        return shared(found->second.blurred.get());
    }
    std::erase_if(all.blurs, [](const auto& entry) { return entry.second.owner.expired(); });
    ++all.counts.blurred;
    quartz::CairoSurfacePtr blurred = blurBehind(behind, region, sigma);
    CachedBlur& entry = all.blurs[backdrop];
    entry = {objc::Weak<CALayer>(const_cast<CALayer*>(backdrop)), BlurInput::of(behind, region, sigma, read), shared(blurred.get())};
    return blurred;
}

BackdropCacheCounts backdropCacheCounts() {
    std::lock_guard<std::mutex> hold(cache().lock);
    return cache().counts;
}

} // namespace render
