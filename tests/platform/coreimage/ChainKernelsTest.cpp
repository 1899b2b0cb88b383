#include "Pictures.h"

#include "coreimage/ChainKernels.h"
#include "coreimage/ColorFilters.h"
#include "coreimage/Crop.h"
#include "coreimage/GaussianBlur.h"
#include "coreimage/Renderer.h"
#include "coreimage/Sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace coreimage {
namespace {

using pictures::Pixel;

// Where the processor has AVX2 the chain runs on eight floats a vector;
// the four-float build must give the same bytes, so that pictures do not
// depend on the processor that drew them.
class ChainBuilds : public ::testing::Test {
protected:
    void SetUp() override {
        if (!avx2Kernels()) GTEST_SKIP() << "the processor has no AVX2: only the baseline build runs";
    }
    void TearDown() override { useBaselineKernels(false); }

    static std::vector<uint8_t> renderWith(bool baseline, const Recipe& recipe, CGRect rect) {
        useBaselineKernels(baseline);
        auto out = render(recipe, rect);
        EXPECT_TRUE(out);
        return out ? out->pixels() : std::vector<uint8_t>{};
    }
    // The working samples of every row of a region, before encoding, as
    // bits: a difference that rounding to bytes would hide shows here.
    static std::vector<uint32_t> samplesWith(bool baseline, const Recipe& recipe, const PixelRect& region) {
        useBaselineKernels(baseline);
        auto rows = recipe.rows(region);
        std::vector<float> line(4 * static_cast<size_t>(region.width));
        std::vector<uint32_t> bits;
        for (int y = region.y; y < region.maxY(); ++y) {
            rows->row(y, region.x, region.width, line.data());
            for (float f : line) bits.push_back(std::bit_cast<uint32_t>(f));
        }
        return bits;
    }
};

// Where two results first differ (-1: nowhere), rather than a dump of both.
template <class T>
long firstDifference(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return 0;
    auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin());
    return at == a.end() ? -1 : at - a.begin();
}

TEST_F(ChainBuilds, TheProcessorsWidestBuildRunsUnlessTheBaselineIsAskedFor) {
    const char* forced = std::getenv("QUORVEL_COREIMAGE_SIMD");
    if (!forced || std::string(forced) != "baseline") {
        EXPECT_EQ(&chainKernels(), avx2Kernels());
        EXPECT_STREQ(chainKernels().name, "avx2");
    }
    useBaselineKernels(true);
    EXPECT_EQ(&chainKernels(), &baselineKernels());
    useBaselineKernels(false);
    EXPECT_EQ(&chainKernels(), avx2Kernels());
}

// Pictures with sharp edges, fine noise and partial transparency; widths
// and radii that leave partial cells, odd grid steps (a last pixel of a
// cell without a partner), pixels as their own grid (small radii) and rows
// that end inside a group of eight pixels; the module's chain, a dodge over
// a picture instead of a constant, a blur of a dodge (samples rather than
// bytes reduced) and a region beyond the crop (rows handed out as pixels,
// not as quads).
TEST_F(ChainBuilds, BothBuildsGiveTheSameBytes) {
    auto noise = [](int x, int y) {
        uint32_t h = (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) * 0x5bd1e995u;
        return Pixel{static_cast<uint8_t>(h >> 24), static_cast<uint8_t>(h >> 16), static_cast<uint8_t>(h >> 8),
                     static_cast<uint8_t>(h % 3 ? 255 : h >> 4)};
    };
    auto edges = [](int x, int y) {
        return ((x / 5 + y / 3) & 1) ? Pixel{250, 240, 10, 255} : Pixel{static_cast<uint8_t>(x * 3), 20, 90, static_cast<uint8_t>(y * 4)};
    };
    for (auto [width, height] : {std::pair{83, 61}, std::pair{37, 29}, std::pair{130, 9}}) {
        auto picture = pictures::make(width, height, noise);
        auto backdrop = pictures::make(width, height, edges);
        RecipeRef source = std::make_shared<BitmapRecipe>(picture);
        RecipeRef under = std::make_shared<BitmapRecipe>(backdrop);
        RecipeRef tint = std::make_shared<ConstantColorRecipe>(0.3, 0.0, 0.7, 1);
        const CGRect extent = source->extent();
        for (double sigma : {1.2, 3.0, 6.5, 10.0, 27.0}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", sigma " + std::to_string(sigma));
            RecipeRef blur = std::make_shared<ColorControlsRecipe>(source, 1.4f, -0.1f, 1.2f);
            for (int i = 0; i < 3; ++i) blur = std::make_shared<GaussianBlurRecipe>(blur, sigma);
            RecipeRef chain = std::make_shared<CropRecipe>(std::make_shared<ColorDodgeRecipe>(blur, tint), extent);
            RecipeRef overPicture = std::make_shared<CropRecipe>(std::make_shared<ColorDodgeRecipe>(blur, under), extent);
            GaussianBlurRecipe blurOfDodge(std::make_shared<ColorDodgeRecipe>(under, source), sigma);
            const CGRect beyond = CGRectInset(extent, -7, -3);
            struct Render {
                const char* what;
                const Recipe& recipe;
                CGRect rect;
            };
            for (const Render& r : {Render{"module's chain", *chain, extent}, Render{"over a picture", *overPicture, beyond},
                                    Render{"blur of a dodge", blurOfDodge, beyond}}) {
                std::vector<uint8_t> wide = renderWith(false, r.recipe, r.rect);
                std::vector<uint8_t> baseline = renderWith(true, r.recipe, r.rect);
                ASSERT_FALSE(wide.empty()) << r.what;
                EXPECT_EQ(firstDifference(wide, baseline), -1) << r.what << ": stored bytes";
                PixelRect region = pixelRectContaining(r.rect);
                EXPECT_EQ(firstDifference(samplesWith(false, r.recipe, region), samplesWith(true, r.recipe, region)), -1)
                    << r.what << ": working samples";
            }
        }
    }
}

} // namespace
} // namespace coreimage
