#include "coreimage/GaussianBlur.h"

#include "coreimage/ColorFilters.h"
#include "coreimage/RecursiveGaussian.h"
#include "coreimage/Simd.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace coreimage {

namespace {

// Columns filtered together in the vertical pass: a strip of all rows stays
// in the core's cache between the forward and the backward run.
constexpr size_t kStripBytes = 512 * 1024;
// A wide Gaussian carries no detail finer than a fraction of its standard
// deviation, so it is computed on a grid coarser by a power of two that
// keeps at least this many grid steps per deviation.
constexpr double kStepsPerSigma = 4;
constexpr int kLargestStep = 16;

int gridStep(double sigma) {
    int step = 1;
    while (step < kLargestStep && sigma / (2 * step) >= kStepsPerSigma) step *= 2;
    return step;
}

// The deviation left to blur on the grid: averaging blocks of `step`
// pixels and interpolating linearly between grid points blur a little by
// themselves (variances (step^2 - 1) / 12 and step^2 / 6).
double gridSigma(double sigma, int step) {
    if (step == 1) return sigma;
    double own = (step * step - 1) / 12.0 + step * step / 6.0;
    return std::sqrt(std::max(sigma * sigma - own, 0.25)) / step;
}

// The blurred pixels of one region. The input is read once, averaged into
// the grid, blurred there in both directions when the source is made, and
// each asked-for row is interpolated back to pixels.
class BlurRows final : public RowSource {
public:
    // `colorMap`, when given, is applied to the blurred grid: a linear map
    // of the samples commutes with the blur.
    BlurRows(const Recipe& input, double sigma, const PixelRect& region, const ColorControlsRecipe::ColorMap* colorMap)
        : step_(gridStep(sigma)), filter_(gridSigma(sigma, step_)), region_(region) {
        // Input the region depends on; everything else of the input counts as
        // transparent.
        PixelRect needed = region.outset(GaussianBlurRecipe::reach(sigma)).intersect(pixelRectContaining(input.extent()));
        // The lines run over the region and the input together, so that the
        // input's edge, not the region's, is where the zeros begin; a coarse
        // grid has one more point on each side to interpolate towards.
        PixelRect span = region;
        if (!needed.empty()) {
            int x0 = std::min(region.x, needed.x), y0 = std::min(region.y, needed.y);
            span = {x0, y0, std::max(region.maxX(), needed.maxX()) - x0, std::max(region.maxY(), needed.maxY()) - y0};
        }
        int margin = step_ == 1 ? 0 : 1;
        int gx = floorDiv(span.x, step_) - margin, gy = floorDiv(span.y, step_) - margin;
        grid_ = {gx, gy, ceilDiv(span.maxX(), step_) + margin - gx, ceilDiv(span.maxY(), step_) + margin - gy};
        gridStride_ = 4 * static_cast<size_t>(grid_.width);
        cells_.assign(gridStride_ * grid_.height, 0.0f);
        placeColumns();
        if (needed.empty()) return;
        averageInto(input, needed);
        blurGrid();
        if (colorMap) applyColorMap(*colorMap, cells_.data(), cells_.size() / 4);
    }

    void row(int y, int x, int count, float* out) override {
        if (step_ == 1) {
            std::memcpy(out, cell(y - grid_.y, x - grid_.x), sizeof(float) * 4 * count);
            return;
        }
        // Between two grid rows, over the grid columns the span touches...
        double v = (y + 0.5) / step_ - 0.5 - grid_.y;
        int j = static_cast<int>(std::floor(v));
        float t = static_cast<float>(v - j);
        const Column* column = columns_.data() + (x - region_.x);
        const Column* end = column + count;
        int first = column->cell, last = end[-1].cell + 1;
        const float* lower = cell(j, first);
        const float* upper = cell(j + 1, first);
        blend_.resize(gridStride_);
        for (int i = 0; i < 4 * (last - first + 1); ++i) blend_[i] = lower[i] + (upper[i] - lower[i]) * t;
        // ...then between two grid columns: every pixel between the same
        // two shares their difference.
        while (column < end) {
            int left = column->cell;
            const float* pair = blend_.data() + 4 * (left - first);
            v4sf from = load(pair), difference = load(pair + 4) - from;
            for (; column < end && column->cell == left; ++column, out += 4) store(out, from + difference * column->weight);
        }
    }

private:
    struct Column {
        int cell;      // the grid column left of the pixel
        float weight;  // of the column right of it
    };

    float* cell(int row, int column) { return cells_.data() + gridStride_ * row + 4 * column; }

    // The first sweep: every input pixel is read once and added to its
    // grid cell; cells hold the mean of their block.
    void averageInto(const Recipe& input, const PixelRect& needed) {
        auto source = input.rows(needed);
        int firstColumn = floorDiv(needed.x, step_) - grid_.x;
        for (int y = needed.y; y < needed.maxY(); ++y)
            source->addToBlocks(y, needed.x, needed.width, step_, cell(floorDiv(y, step_) - grid_.y, firstColumn));
        if (step_ > 1) {
            const float scale = 1.0f / static_cast<float>(step_ * step_);
            for (float& v : cells_) v *= scale;
        }
    }

    void blurGrid() {
        int stripPixels = static_cast<int>(std::clamp<size_t>(kStripBytes / (16 * static_cast<size_t>(grid_.height)), 4, 256));
        std::vector<float> scratch(4 * 4 * static_cast<size_t>(stripPixels));
        for (int sx = 0; sx < grid_.width; sx += stripPixels) {
            int w = std::min(stripPixels, grid_.width - sx);
            filter_.filterRows(cell(0, sx), grid_.height, 4 * w, static_cast<int>(gridStride_), scratch.data());
        }
        constexpr int L = RecursiveGaussian::kLinesAtOnce;
        std::vector<float> padding;
        for (int r = 0; r < grid_.height; r += L) {
            float* lines[L];
            for (int l = 0; l < L; ++l) {
                if (r + l < grid_.height) {
                    lines[l] = cell(r + l, 0);
                } else {
                    padding.resize(gridStride_ * L);
                    lines[l] = padding.data() + gridStride_ * l;
                }
            }
            filter_.filterPixelLines(lines, grid_.width);
        }
    }

    void placeColumns() {
        if (step_ == 1) return;
        columns_.resize(region_.width);
        for (int k = 0; k < region_.width; ++k) {
            double u = (region_.x + k + 0.5) / step_ - 0.5 - grid_.x;
            int i = static_cast<int>(std::floor(u));
            columns_[k] = {i, static_cast<float>(u - i)};
        }
    }

    int step_;
    RecursiveGaussian filter_;
    PixelRect region_;
    PixelRect grid_;  // in grid cells: cell (i, j) averages pixels [i, i+1) x [j, j+1) times the step
    size_t gridStride_ = 0;
    std::vector<float> cells_;
    std::vector<Column> columns_;
    std::vector<float> blend_;
};

CGRect blurredExtent(const CGRect& extent, double sigma) {
    if (isInfinite(extent) || sigma <= 0) return extent;
    double by = GaussianBlurRecipe::reach(sigma);
    return CGRectIntegral(CGRectInset(extent, -by, -by));
}

} // namespace

GaussianBlurRecipe::GaussianBlurRecipe(RecipeRef input, double sigma)
    : Recipe(blurredExtent(input->extent(), sigma)), input_(std::move(input)), sigma_(sigma > 0 ? sigma : 0) {}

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
    return std::make_unique<BlurRows>(*input, std::sqrt(variance), region, colorMap);
}

} // namespace coreimage
