#include "render/BackdropBlur.h"

#include "quartz/CGImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// A premultiplied ARGB32 picture held in a vector.
struct Pixels {
    int width, height;
    std::vector<uint8_t> bytes;

    Pixels(int w, int h) : width(w), height(h), bytes(4 * static_cast<size_t>(w) * h) {}
    uint8_t* at(int x, int y) { return bytes.data() + 4 * (static_cast<size_t>(y) * width + x); }
    render::Picture picture() const { return {bytes.data(), width, height, 4 * width}; }
};

// Every pixel from (red, green, blue, alpha) unpremultiplied in 0...255.
template <class Colour>
Pixels paint(int w, int h, Colour colour) {
    Pixels p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto [r, g, b, a] = colour(x, y);
            uint8_t* px = p.at(x, y);
            px[CGImage::kRed] = static_cast<uint8_t>(std::lround(r * a / 255.0));
            px[CGImage::kGreen] = static_cast<uint8_t>(std::lround(g * a / 255.0));
            px[CGImage::kBlue] = static_cast<uint8_t>(std::lround(b * a / 255.0));
            px[CGImage::kAlpha] = static_cast<uint8_t>(a);
        }
    return p;
}

struct Rgba {
    int r, g, b, a;
};

Pixels bars(int w, int h) {
    return paint(w, h, [](int x, int) { return x % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}; });
}
Pixels checker(int w, int h) {
    return paint(w, h, [](int x, int y) { return (x / 7 + y / 5) % 2 ? Rgba{240, 30, 90, 255} : Rgba{10, 200, 120, 160}; });
}
Pixels randomAlpha(int w, int h) {
    std::mt19937 random(27);
    std::uniform_int_distribution<int> byte(0, 255);
    return paint(w, h, [&](int, int) { return Rgba{byte(random), byte(random), byte(random), byte(random)}; });
}

// The blur the slow, plain way: the sampled Gaussian out to eight standard
// deviations, in double precision, along rows then columns, the edge
// pixels repeated beyond the picture; the region's values, four a pixel.
std::vector<double> exactBlur(const Pixels& in, render::PixelBox region, double sigma) {
    const int reach = static_cast<int>(std::ceil(8 * sigma));
    std::vector<double> taps(2 * reach + 1);
    double total = 0;
    for (int d = -reach; d <= reach; ++d) total += taps[d + reach] = std::exp(-0.5 * d * d / (sigma * sigma));
    for (double& t : taps) t /= total;
    auto clampX = [&](int x) { return std::clamp(x, 0, in.width - 1); };
    auto clampY = [&](int y) { return std::clamp(y, 0, in.height - 1); };
    // Rows first, over every row the columns' pass reads.
    const int rows = region.height + 2 * reach;
    std::vector<double> across(4 * static_cast<size_t>(region.width) * rows, 0.0);
    for (int r = 0; r < rows; ++r) {
        const uint8_t* line = in.bytes.data() + 4 * static_cast<size_t>(clampY(region.y - reach + r)) * in.width;
        for (int x = 0; x < region.width; ++x)
            for (int d = -reach; d <= reach; ++d) {
                const uint8_t* px = line + 4 * clampX(region.x + x + d);
                for (int c = 0; c < 4; ++c) across[4 * (static_cast<size_t>(r) * region.width + x) + c] += taps[d + reach] * px[c];
            }
    }
    std::vector<double> out(4 * static_cast<size_t>(region.width) * region.height, 0.0);
    for (int y = 0; y < region.height; ++y)
        for (int d = -reach; d <= reach; ++d)
            for (size_t i = 0; i < 4 * static_cast<size_t>(region.width); ++i)
                out[4 * static_cast<size_t>(y) * region.width + i] +=
                    taps[d + reach] * across[4 * static_cast<size_t>(y + reach + d) * region.width + i];
    return out;
}

// How far the bytes are from the exact values: beyond the half level that
// rounding itself may take (a value on a tie, as the mean of 0 and 255 is,
// rounds either way), and in whole levels from the exact value rounded.
struct Errors {
    double largestBeyondRounding = 0, meanBeyondRounding = 0;
    int largestLevels = 0;
};

Errors compare(cairo_surface_t* blurred, const std::vector<double>& exact, render::PixelBox region) {
    const uint8_t* data = cairo_image_surface_get_data(blurred);
    const int stride = cairo_image_surface_get_stride(blurred);
    Errors e;
    double sum = 0;
    for (int y = 0; y < region.height; ++y)
        for (int i = 0; i < 4 * region.width; ++i) {
            double want = exact[4 * static_cast<size_t>(y) * region.width + i];
            int got = data[static_cast<size_t>(y) * stride + i];
            double beyond = std::fabs(got - want) - std::fabs(std::round(want) - want);
            sum += beyond;
            e.largestBeyondRounding = std::max(e.largestBeyondRounding, beyond);
            e.largestLevels = std::max(e.largestLevels, std::abs(got - static_cast<int>(std::lround(want))));
        }
    e.meanBeyondRounding = sum / (4.0 * region.width * region.height);
    return e;
}

} // namespace

// Against the exact Gaussian rounded to bytes, in levels: the narrow kernel (below a standard deviation
// of 4 the blur runs on the pixels) and the grid at two steps; the whole
// picture, where every edge repeats, and a region inside it, where the
// blur reaches past the region into real pixels.
TEST(BackdropBlur, IsTheExactGaussianWithTheEdgesRepeated) {
    struct Picture {
        const char* name;
        Pixels pixels;
    };
    const Picture pictures[] = {{"one-pixel bars", bars(90, 70)}, {"checker", checker(90, 70)}, {"random alpha", randomAlpha(90, 70)}};
    for (const Picture& picture : pictures)
        for (double sigma : {1.5, 3.0, 6.5, 21.0})
            for (render::PixelBox region : {render::PixelBox{0, 0, 90, 70}, render::PixelBox{23, 11, 40, 31}, render::PixelBox{0, 50, 17, 20}}) {
                SCOPED_TRACE(std::string(picture.name) + ", sigma " + std::to_string(sigma) + ", region at " + std::to_string(region.x) +
                             "," + std::to_string(region.y));
                owned::CairoSurface blurred = render::blurBehind(picture.pixels.picture(), region, sigma);
                ASSERT_EQ(cairo_image_surface_get_width(blurred.get()), region.width);
                Errors e = compare(blurred.get(), exactBlur(picture.pixels, region, sigma), region);
                EXPECT_LE(e.largestLevels, 1);
                EXPECT_LE(e.largestBeyondRounding, 0.05);
                EXPECT_LE(e.meanBeyondRounding, 0.01);
            }
}

// Premultiplied results stay premultiplied, and one colour stays itself,
// however wide the blur (one past Core Image's widest is taken as that).
TEST(BackdropBlur, OneColourStaysItselfAndColoursNeverExceedTheirAlpha) {
    Pixels flat = paint(40, 30, [](int, int) { return Rgba{51, 102, 204, 128}; });
    for (double sigma : {0.25, 12.0, 1e12, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(sigma);
        owned::CairoSurface blurred = render::blurBehind(flat.picture(), {3, 2, 30, 25}, sigma);
        const uint8_t* data = cairo_image_surface_get_data(blurred.get());
        const int stride = cairo_image_surface_get_stride(blurred.get());
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 30; ++x)
                for (int c = 0; c < 4; ++c) ASSERT_EQ(data[y * stride + 4 * x + c], flat.at(x, y)[c]) << x << "," << y;
    }

    Pixels noisy = randomAlpha(50, 40);
    owned::CairoSurface blurred = render::blurBehind(noisy.picture(), {5, 5, 40, 30}, 2.5);
    const uint8_t* data = cairo_image_surface_get_data(blurred.get());
    const int stride = cairo_image_surface_get_stride(blurred.get());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            for (int c : {CGImage::kRed, CGImage::kGreen, CGImage::kBlue})
                ASSERT_LE(data[y * stride + 4 * x + c], data[y * stride + 4 * x + CGImage::kAlpha]);
}
