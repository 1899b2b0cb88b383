#include "Pictures.h"

#include "coreimage/Crop.h"
#include "coreimage/GaussianBlur.h"
#include "coreimage/LinearSRGB.h"
#include "coreimage/Renderer.h"
#include "coreimage/RecursiveGaussian.h"
#include "coreimage/Sources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace coreimage {
namespace {

// A direct convolution with a sampled Gaussian over a line padded with
// zeros: what the recursive filter stands in for.
std::vector<double> directBlur(const std::vector<double>& line, double sigma) {
    int reach = static_cast<int>(std::ceil(5 * sigma));
    std::vector<double> kernel(2 * reach + 1);
    double sum = 0;
    for (int k = -reach; k <= reach; ++k) sum += kernel[k + reach] = std::exp(-0.5 * k * k / (sigma * sigma));
    std::vector<double> out(line.size(), 0.0);
    for (int i = 0; i < static_cast<int>(line.size()); ++i)
        for (int k = -reach; k <= reach; ++k)
            if (int j = i + k; j >= 0 && j < static_cast<int>(line.size())) out[i] += line[j] * kernel[k + reach] / sum;
    return out;
}

// Filters one line of pixels; the other lines of the block carry copies,
// which must come out the same.
void filterLine(const RecursiveGaussian& filter, std::vector<float>& pixels) {
    std::vector<float> copies[3] = {pixels, pixels, pixels};
    float* const lines[4] = {pixels.data(), copies[0].data(), copies[1].data(), copies[2].data()};
    filter.filterPixelLines(lines, static_cast<int>(pixels.size() / 4));
    for (const auto& copy : copies) ASSERT_EQ(copy, pixels);
}

TEST(RecursiveGaussian, FollowsTheDirectGaussianWithTransparentSurroundings) {
    // The recursive fit is known to be loosest at small radii.
    struct Case { double sigma, tolerance; };
    for (auto [sigma, tolerance] : {Case{1.0, 0.03}, Case{3.0, 0.02}, Case{10.0, 0.02}, Case{34.6, 0.02}, Case{69.3, 0.02}}) {
        int n = 200;
        std::vector<double> line(n, 0.0);
        for (int i = 20; i < 180; ++i) line[i] = (i % 37 < 19) ? 1.0 : 0.25;
        std::vector<float> pixels(4 * n);
        for (int i = 0; i < n; ++i) pixels[4 * i] = pixels[4 * i + 3] = static_cast<float>(line[i]);
        filterLine(RecursiveGaussian(sigma), pixels);
        auto expected = directBlur(line, sigma);
        double worst = 0;
        for (int i = 0; i < n; ++i) worst = std::max(worst, std::fabs(pixels[4 * i] - expected[i]));
        EXPECT_LT(worst, tolerance) << "sigma " << sigma;
        // The same filter run down columns gives the same numbers.
        std::vector<float> column(n * 2), scratch(4 * 2);
        for (int i = 0; i < n; ++i) column[2 * i] = column[2 * i + 1] = static_cast<float>(line[i]);
        RecursiveGaussian(sigma).filterRows(column.data(), n, 2, 2, scratch.data());
        for (int i = 0; i < n; ++i) EXPECT_NEAR(column[2 * i], pixels[4 * i], 1e-4) << "sigma " << sigma << " at " << i;
    }
}

TEST(RecursiveGaussian, KeepsTheTotalOfALineFarFromItsEnds) {
    int n = 600;
    std::vector<float> pixels(4 * n, 0.0f);
    pixels[4 * 300] = 1;
    filterLine(RecursiveGaussian(40), pixels);
    double total = 0;
    for (int i = 0; i < n; ++i) total += pixels[4 * i];
    EXPECT_NEAR(total, 1.0, 1e-3);
}

RecipeRef blurred(RecipeRef input, double sigma) { return std::make_shared<GaussianBlurRecipe>(std::move(input), sigma); }

TEST(GaussianBlur, ExtentGrowsByThreeDeviationsAndEdgesFade) {
    auto image = pictures::solid(80, 60, {255, 255, 255, 255});
    RecipeRef source = std::make_shared<BitmapRecipe>(image);
    RecipeRef blur = blurred(source, 4);
    EXPECT_EQ(blur->extent(), CGRectMake(-12, -12, 104, 84));
    EXPECT_EQ(blurred(source, 0)->extent(), source->extent());

    // Cropped back to the input, the picture keeps its size; the middle
    // stays opaque white and the corners are partly transparent.
    auto out = render(CropRecipe(blur, source->extent()), source->extent());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width(), 80);
    EXPECT_EQ(out->height(), 60);
    EXPECT_EQ(pictures::at(*out, 40, 30), (pictures::Pixel{255, 255, 255, 255}));
    auto corner = pictures::at(*out, 0, 0);
    EXPECT_GT(corner.a, 40);
    EXPECT_LT(corner.a, 100);  // about a quarter: half of the kernel in each direction
    auto edge = pictures::at(*out, 40, 0);
    EXPECT_GT(edge.a, 110);
    EXPECT_LT(edge.a, 150);

    // Far from the input there is nothing, at any radius.
    for (double sigma : {4.0, 30.0}) {
        auto far = render(*blurred(source, sigma), CGRectMake(500, -700, 9, 7));
        ASSERT_TRUE(far);
        for (uint8_t byte : far->pixels()) ASSERT_EQ(byte, 0);
    }
}

// A blurred picture against the exact zero-padded Gaussian of the same
// picture, in linear light: the coarse grid that wide blurs use must not
// show. The recursive filter itself departs from the exact Gaussian by a
// few percent near sharp edges (its tails are a fit), which bounds this.
TEST(GaussianBlur, MatchesTheExactGaussianAtEveryRadius) {
    int w = 90, h = 70;
    auto image = pictures::make(w, h, [](int x, int y) {
        bool square = x > 20 && x < 60 && y > 15 && y < 45;
        return square ? pictures::Pixel{255, 200, 40, 255} : pictures::Pixel{0, 60, 255, static_cast<uint8_t>(x < 70 ? 255 : 0)};
    });
    RecipeRef source = std::make_shared<BitmapRecipe>(image);
    for (double sigma : {2.0, 9.0, 17.3, 40.0}) {
        PixelRect region{-10, -10, w + 20, h + 20};
        auto rows = blurred(source, sigma)->rows(region);
        // Reference: separable direct convolution of the premultiplied linear
        // samples, in double.
        std::vector<double> plane(static_cast<size_t>(region.width) * region.height * 4, 0.0);
        auto src = source->rows(region);
        std::vector<float> line(4 * region.width);
        for (int r = 0; r < region.height; ++r) {
            src->row(region.y + r, region.x, region.width, line.data());
            for (int i = 0; i < 4 * region.width; ++i) plane[static_cast<size_t>(r) * 4 * region.width + i] = line[i];
        }
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < region.height; ++r) {
                std::vector<double> l(region.width);
                for (int x = 0; x < region.width; ++x) l[x] = plane[(static_cast<size_t>(r) * region.width + x) * 4 + c];
                l = directBlur(l, sigma);
                for (int x = 0; x < region.width; ++x) plane[(static_cast<size_t>(r) * region.width + x) * 4 + c] = l[x];
            }
            for (int x = 0; x < region.width; ++x) {
                std::vector<double> l(region.height);
                for (int r = 0; r < region.height; ++r) l[r] = plane[(static_cast<size_t>(r) * region.width + x) * 4 + c];
                l = directBlur(l, sigma);
                for (int r = 0; r < region.height; ++r) plane[(static_cast<size_t>(r) * region.width + x) * 4 + c] = l[r];
            }
        }
        double worst = 0;
        for (int r = 0; r < region.height; ++r) {
            rows->row(region.y + r, region.x, region.width, line.data());
            for (int i = 0; i < 4 * region.width; ++i)
                worst = std::max(worst, std::fabs(line[i] - plane[static_cast<size_t>(r) * 4 * region.width + i]));
        }
        EXPECT_LT(worst, 0.05) << "sigma " << sigma;
    }
}

TEST(GaussianBlur, BlursOfBlursAreOneBlurUnlessSomethingIsBetween) {
    auto image = pictures::make(60, 60, [](int x, int y) {
        return pictures::Pixel{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255};
    });
    RecipeRef source = std::make_shared<BitmapRecipe>(image);
    double s = 6;
    RecipeRef three = blurred(blurred(blurred(source, s), s), s);
    RecipeRef one = blurred(source, s * std::sqrt(3.0));
    CGRect area = source->extent();
    // The chain keeps the extent a chain would have.
    EXPECT_EQ(three->extent(), CGRectMake(-54, -54, 168, 168));
    EXPECT_EQ(render(*three, area)->pixels(), render(*one, area)->pixels());
    // A crop between two blurs cuts what the second one sees.
    RecipeRef cut = blurred(std::make_shared<CropRecipe>(blurred(source, s), area), s);
    RecipeRef joined = blurred(blurred(source, s), s);
    CGRect margin = CGRectMake(-8, -8, 76, 76);
    EXPECT_NE(render(*cut, margin)->pixels(), render(*joined, margin)->pixels());
}

} // namespace
} // namespace coreimage
