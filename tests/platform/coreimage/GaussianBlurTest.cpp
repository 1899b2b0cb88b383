#include "ExactReference.h"
#include "Pictures.h"

#include "coreimage/Crop.h"
#include "coreimage/GaussianBlur.h"
#include "coreimage/LinearSRGB.h"
#include "coreimage/Renderer.h"
#include "coreimage/Sources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace coreimage {
namespace {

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

    // Far from the input there is nothing, at any radius; an absurd radius
    // is bounded and still renders.
    for (double sigma : {4.0, 30.0, 1e300}) {
        auto far = render(*blurred(source, sigma), CGRectMake(500, -700, 9, 7));
        ASSERT_TRUE(far);
        for (uint8_t byte : far->pixels()) ASSERT_EQ(byte, 0);
    }
}

// Three blurs against one exact Gaussian of the summed variance, over the
// picture and its faded border: in linear light the difference stays below
// a third of the step between two dark bytes (1 / 3295), and the stored
// bytes almost all agree, over the whole output and in the band three
// deviations wide along the picture's edges, where the alpha falls from 1
// and colours are unpremultiplied by alphas that still store as 255. The
// deviations cover a blur on the pixels themselves and grids of 2 and 5
// pixels; the pictures are the hard cases: sharp edges, bars one pixel
// wide, noise at the finest scale, and a lone dot.
TEST(GaussianBlur, MatchesTheExactGaussianWithinRounding) {
    struct Picture { const char* name; std::function<pictures::Pixel(int, int)> at; };
    const Picture kPictures[] = {
        {"checkerboard", [](int x, int y) { return ((x / 3 + y / 3) & 1) ? pictures::Pixel{255, 255, 255, 255} : pictures::Pixel{0, 0, 0, 255}; }},
        {"noise", [](int x, int y) {
             uint32_t h = (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) * 0x5bd1e995u;
             return pictures::Pixel{static_cast<uint8_t>(h >> 24), static_cast<uint8_t>(h >> 16), static_cast<uint8_t>(h >> 8),
                                    static_cast<uint8_t>(h % 3 ? 255 : h >> 4)};
         }},
        {"dot", [](int x, int y) { return x == 40 && y == 27 ? pictures::Pixel{255, 255, 255, 255} : pictures::Pixel{}; }},
        {"bars", [](int x, int) { return x % 2 ? pictures::Pixel{250, 60, 10, 255} : pictures::Pixel{20, 120, 240, 255}; }},
    };
    const int w = 83, h = 61;
    for (const Picture& picture : kPictures) {
        auto image = pictures::make(w, h, picture.at);
        RecipeRef source = std::make_shared<BitmapRecipe>(image);
        exact::Plane samples = exact::decode(*image);
        for (double sigma : {1.5, 2.5, 6.0}) {
            SCOPED_TRACE(std::string(picture.name) + ", sigma " + std::to_string(sigma));
            int margin = static_cast<int>(std::ceil(3 * sigma));
            PixelRect region{-margin, -margin, w + 2 * margin, h + 2 * margin};
            RecipeRef blur = blurred(blurred(blurred(source, sigma), sigma), sigma);
            exact::Plane expected =
                exact::gaussian(samples, sigma * std::sqrt(3.0), region.x, region.y, region.width, region.height);
            auto rows = blur->rows(region);
            std::vector<float> line(4 * region.width);
            double worst = 0;
            for (int y = region.y; y < region.maxY(); ++y) {
                rows->row(y, region.x, region.width, line.data());
                for (int x = 0; x < region.width; ++x)
                    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::fabs(line[4 * x + c] - expected.at(region.x + x, y)[c]));
            }
            EXPECT_LT(worst, 1e-4);
            auto bytes = render(*blur, CGRectMake(region.x, region.y, region.width, region.height));
            std::vector<uint8_t> reference = exact::encode(expected);
            exact::Errors errors = exact::compare(bytes->pixels(), reference);
            EXPECT_LE(errors.largest, 1);
            EXPECT_LE(errors.mean, 0.01);
            // The band: rows and columns within 3 deviations of the whole blur
            // from the picture's edge.
            int band = static_cast<int>(std::ceil(3 * sigma * std::sqrt(3.0)));
            auto inside = [&](const std::vector<uint8_t>& all) {
                return exact::edgeBand(all, region.x, region.y, region.width, region.height, w, h, band);
            };
            exact::Errors inBand = exact::compare(inside(bytes->pixels()), inside(reference));
            EXPECT_LE(inBand.largest, 1);
            EXPECT_LE(inBand.mean, 0.01);
        }
    }
}

// Wherever a dot sits relative to the grid, its blur keeps all of its
// light and is centred on it.
TEST(GaussianBlur, ABlurredDotKeepsItsLightAndItsPlace) {
    const double sigma = 23;  // a grid of 11 pixels
    const int size = 2 * 200 + 12;
    for (int phase = 0; phase < 11; ++phase) {
        int dotX = 200 + phase, dotY = 200 + (phase * 4) % 11;
        auto image = pictures::make(size, size, [&](int x, int y) {
            return x == dotX && size - 1 - y == dotY ? pictures::Pixel{255, 255, 255, 255} : pictures::Pixel{};
        });
        auto rows = blurred(std::make_shared<BitmapRecipe>(image), sigma)->rows({0, 0, size, size});
        std::vector<float> line(4 * size);
        double mass = 0, mx = 0, my = 0;
        for (int y = 0; y < size; ++y) {
            rows->row(y, 0, size, line.data());
            for (int x = 0; x < size; ++x) mass += line[4 * x + 3], mx += line[4 * x + 3] * x, my += line[4 * x + 3] * y;
        }
        EXPECT_NEAR(mass, 1.0, 1e-5) << "phase " << phase;
        EXPECT_NEAR(mx / mass, dotX, 1e-3) << "phase " << phase;
        EXPECT_NEAR(my / mass, dotY, 1e-3) << "phase " << phase;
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
