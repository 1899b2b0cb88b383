/*
 * Limits a recipe to a rectangle of whole pixels and gives transparent pixels outside it. The
 * input is asked only for the part that is kept, and the row wrapper is used only when the region
 * reaches beyond that part.
 */
#include "coreimage/Crop.h"

#include <cstring>

namespace coreimage {

namespace {

class CropRows final : public RowSource {
public:
    CropRows(std::unique_ptr<RowSource> inner, const PixelRect& kept) : inner_(std::move(inner)), kept_(kept) {}

    void row(int y, int x, int count, float* out) override {
        // With kept columns 10 to 20, a request for 10 pixels from x = 5 gives first 10 and last
        // 15: five clear pixels, then five from the input.
        int first = std::max(x, kept_.x), last = std::min(x + count, kept_.maxX());
        if (!kept_.containsRow(y) || first >= last) {
            std::memset(out, 0, sizeof(float) * 4 * count);
            return;
        }
        std::memset(out, 0, sizeof(float) * 4 * (first - x));
        inner_->row(y, first, last - first, out + 4 * (first - x));
        std::memset(out + 4 * (last - x), 0, sizeof(float) * 4 * (x + count - last));
    }

private:
    std::unique_ptr<RowSource> inner_;
    PixelRect kept_;
};

} // namespace

CropRecipe::CropRecipe(RecipeRef input, CGRect rect)
    : Recipe(intersectExtent(input->extent(), isInfinite(rect) ? rect : CGRectIntegral(rect))),
      input_(std::move(input)),
      pixels_(pixelRectContaining(extent())) {}

std::unique_ptr<RowSource> CropRecipe::rows(const PixelRect& region) const {
    PixelRect kept = region.intersect(pixels_);
    if (kept.empty()) return transparentRows();
    // Inside the rectangle the crop is the input itself.
    if (kept == region) return input_->rows(region);
    return std::make_unique<CropRows>(input_->rows(kept), kept);
}

} // namespace coreimage
