#include "coreimage/GaussianBlur.h"

#include "coreimage/ChainKernels.h"
#include "coreimage/ColorFilters.h"
#include "coreimage/GridGaussian.h"
#include "objc/Log.h"

#include <cmath>
#include <string>
#include <vector>

namespace coreimage {

namespace {

// The blurred pixels of one region. The input is read once and reduced onto
// the grid, the grid is filtered in both directions when the source is
// made, and each asked-for row is expanded back to pixels.
class BlurRows final : public RowSource {
public:
    // `colorMap`, when given, is applied to the filtered grid: a linear map
    // of the samples commutes with the blur.
    BlurRows(const Recipe& input, double sigma, const PixelRect& region, const ColorControlsRecipe::ColorMap* colorMap)
        : grid_(sigma) {
        const int step = grid_.step(), reach = grid_.tapReach();
        // The grid points the expansion of the region reads...
        int x0 = floorDiv(region.x, step) - 1, y0 = floorDiv(region.y, step) - 1;
        filtered_ = {x0, y0, floorDiv(region.maxX() - 1, step) + 3 - x0, floorDiv(region.maxY() - 1, step) + 3 - y0};
        // ...the reduced points their taps reach, with room on each side for
        // the partial sums of the cells just beyond, which nothing reads...
        reduced_ = filtered_.outset(reach + 3);
        // ...and the input those points gather, all of it that lies there:
        // beyond the input's extent everything is transparent.
        PixelRect cells{reduced_.x + 1, reduced_.y + 1, reduced_.width - 3, reduced_.height - 3};
        PixelRect needed = PixelRect{cells.x * step, cells.y * step, cells.width * step, cells.height * step}
                               .intersect(pixelRectContaining(input.extent()));
        points_.assign(4 * static_cast<size_t>(filtered_.width) * filtered_.height, 0.0f);
        if (needed.empty()) return;
        std::vector<float> reduced = reduce(input, needed);
        filter(reduced);
        if (colorMap) applyColorMap(*colorMap, points_.data(), points_.size() / 4);
    }

    void row(int y, int x, int count, float* out) override {
        const ChainKernels& kernels = chainKernels();
        const int step = grid_.step();
        // The four grid rows around the pixel row, blended over the grid
        // columns the span touches...
        int cellRow = floorDiv(y, step);
        const float* w = grid_.weights(y - cellRow * step);
        int cell = floorDiv(x, step), first = cell - 1, last = floorDiv(x + count - 1, step) + 2;
        size_t floats = 4 * static_cast<size_t>(last - first + 1);
        blend_.resize(floats);
        const float* r0 = point(first, cellRow - 1);
        const float* rows[4] = {r0, r0 + rowFloats(), r0 + 2 * rowFloats(), r0 + 3 * rowFloats()};
        kernels.blendRows(rows, {w[0], w[4], w[8], w[12]}, floats, blend_.data());
        // ...then each pixel from the four columns around it, which stay in
        // registers over a cell.
        kernels.expand(blend_.data(), count, grid_.line(x - cell * step), out);
    }

private:
    size_t rowFloats() const { return 4 * static_cast<size_t>(filtered_.width); }
    const float* point(int gx, int gy) const {
        return points_.data() + rowFloats() * (gy - filtered_.y) + 4 * static_cast<size_t>(gx - filtered_.x);
    }

    // The first sweep: every input pixel is read once and added, through
    // its weights, to the sixteen grid points around it; a row's sums go to
    // the four grid rows around it.
    std::vector<float> reduce(const Recipe& input, const PixelRect& needed) const {
        const int step = grid_.step();
        const size_t stride = 4 * static_cast<size_t>(reduced_.width);
        std::vector<float> reduced(stride * reduced_.height, 0.0f);
        int first = floorDiv(needed.x, step) - 1, last = floorDiv(needed.maxX() - 1, step) + 2;
        size_t floats = 4 * static_cast<size_t>(last - first + 1);
        std::vector<float> line(floats);
        auto source = input.rows(needed);
        const ChainKernels& kernels = chainKernels();
        for (int y = needed.y; y < needed.maxY(); ++y) {
            std::fill(line.begin(), line.end(), 0.0f);
            source->reduceRow(y, needed.x, needed.width, grid_, line.data());
            int cellRow = floorDiv(y, step);
            const float* w = grid_.weights(y - cellRow * step);
            for (int q = 0; q < 4; ++q)
                kernels.addScaled(reduced.data() + stride * (cellRow - 1 + q - reduced_.y) + 4 * (first - reduced_.x), line.data(),
                                  w[4 * q], floats);
        }
        return reduced;
    }

    // The symmetric FIR along rows, into the columns that are read later,
    // then along columns, into the rows that are read later.
    void filter(const std::vector<float>& reduced) {
        const std::vector<float>& taps = grid_.taps();
        const int reach = grid_.tapReach();
        const size_t inStride = 4 * static_cast<size_t>(reduced_.width), stride = rowFloats();
        std::vector<float> across(stride * reduced_.height);
        const ChainKernels& kernels = chainKernels();
        for (int r = 0; r < reduced_.height; ++r)
            kernels.filterAcross(reduced.data() + inStride * r + 4 * static_cast<size_t>(filtered_.x - reduced_.x), filtered_.width,
                                 taps.data(), reach, across.data() + stride * r);
        for (int k = 0; k < filtered_.height; ++k)
            kernels.filterDown(across.data() + stride * (k + filtered_.y - reduced_.y), stride, stride, taps.data(), reach,
                               points_.data() + stride * k);
    }

    GridGaussian grid_;
    PixelRect filtered_;  // grid points, in grid coordinates, of points_
    PixelRect reduced_;   // grid points the reduction fills
    std::vector<float> points_;
    std::vector<float> blend_;
};

CGRect blurredExtent(const CGRect& extent, double sigma) {
    if (isInfinite(extent) || sigma <= 0) return extent;
    double by = GaussianBlurRecipe::reach(sigma);
    return CGRectIntegral(CGRectInset(extent, -by, -by));
}

} // namespace

namespace {
double usableSigma(double sigma) {
    if (!(sigma > 0)) return 0;
    if (sigma <= GaussianBlurRecipe::kLargestSigma) return sigma;
    objc::platformLog("CIGaussianBlur: a radius of " + std::to_string(sigma) + " is blurred as " +
                      std::to_string(GaussianBlurRecipe::kLargestSigma));
    return GaussianBlurRecipe::kLargestSigma;
}
} // namespace

GaussianBlurRecipe::GaussianBlurRecipe(RecipeRef input, double sigma)
    : GaussianBlurRecipe(std::move(input), usableSigma(sigma), Usable{}) {}

GaussianBlurRecipe::GaussianBlurRecipe(RecipeRef input, double sigma, Usable)
    : Recipe(blurredExtent(input->extent(), sigma)), input_(std::move(input)), sigma_(sigma) {}

int GaussianBlurRecipe::reach(double sigma) { return static_cast<int>(std::ceil(3 * sigma)); }

std::unique_ptr<RowSource> GaussianBlurRecipe::rows(const PixelRect& region) const {
    // A blur of a blur is one blur whose variance is the sum of both. (Only
    // directly: a crop or another filter in between keeps them apart.)
    double variance = sigma_ * sigma_;
    const Recipe* input = input_.get();
    while (auto* inner = dynamic_cast<const GaussianBlurRecipe*>(input)) {
        variance += inner->sigma_ * inner->sigma_;
        input = inner->input_.get();
    }
    if (variance <= 0) return input->rows(region);
    // Colour controls under the blur run on the blur's grid, after it.
    const ColorControlsRecipe::ColorMap* colorMap = nullptr;
    if (auto* controls = dynamic_cast<const ColorControlsRecipe*>(input)) {
        colorMap = &controls->map();
        input = controls->input().get();
    }
    // However many blurs were merged, the grid stays bounded.
    double sigma = std::min(std::sqrt(variance), kLargestSigma);
    return std::make_unique<BlurRows>(*input, sigma, region, colorMap);
}

} // namespace coreimage
