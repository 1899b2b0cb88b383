// How far the renderer's Gaussian blur and the artwork chain are from the
// exact computation (tests/platform/coreimage/ExactReference.h), on test
// pictures at the artwork sizes; prints the markdown tables of
// docs/coreimage.md. Not a benchmark: it measures no time.
//
//   build-release/bin/blur_accuracy [--sizes 736,1334] [--threads N]

#include "ExactReference.h"

#include "coreimage/ColorFilters.h"
#include "coreimage/Crop.h"
#include "coreimage/GaussianBlur.h"
#include "coreimage/GridGaussian.h"
#include "coreimage/Renderer.h"
#include "coreimage/Sources.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>

using namespace coreimage;

namespace {

// A picture is a function of position and size, so the same one can be drawn at any size. The four
// bytes it writes are red, green, blue and alpha, and draw premultiplies them.
struct Picture {
    const char* name;
    std::function<void(int x, int y, int size, uint8_t* rgba)> pixel;  // unpremultiplied, y from the top
};

const Picture kPictures[] = {
    {"noise", [](int x, int y, int, uint8_t* p) {
         // The coordinates become unsigned so that the products wrap, and the noise depends on the
         // position alone, the same in every run.
         uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
         h = (h ^ (h >> 13)) * 0x5bd1e995u;
         p[0] = h & 255, p[1] = (h >> 8) & 255, p[2] = (h >> 16) & 255, p[3] = 255;
     }},
    {"checkerboard", [](int x, int y, int, uint8_t* p) {
         // Squares of 8 pixels: (8, 0) gives 1 and is white, (8, 8) gives 2 and is black.
         uint8_t v = ((x / 8 + y / 8) & 1) ? 255 : 0;
         p[0] = p[1] = p[2] = v, p[3] = 255;
     }},
    {"gradient", [](int x, int y, int size, uint8_t* p) {
         p[0] = static_cast<uint8_t>(x * 255 / size), p[1] = static_cast<uint8_t>(y * 255 / size);
         p[2] = static_cast<uint8_t>((x + y) * 255 / (2 * size)), p[3] = 255;
     }},
    {"dot", [](int x, int y, int size, uint8_t* p) {
         int dx = x - size / 2, dy = y - size / 2;
         // A disc of radius 4 with its rim: an offset of (4, 0) gives 16 and is white, (3, 3)
         // gives 18 and is black.
         uint8_t v = dx * dx + dy * dy <= 16 ? 255 : 0;
         p[0] = p[1] = p[2] = v, p[3] = 255;
     }},
    {"bars", [](int x, int, int, uint8_t* p) {
         // One pixel wide, two saturated colours.
         bool odd = x & 1;
         p[0] = odd ? 250 : 20, p[1] = odd ? 60 : 120, p[2] = odd ? 10 : 240, p[3] = 255;
     }},
    {"random alpha", [](int x, int y, int, uint8_t* p) {
         uint32_t h = (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u) * 0x5bd1e995u;
         h ^= h >> 15;
         // Alpha varies from pixel to pixel independently of the colours, so a colour may exceed
         // its alpha here; draw scales it down.
         p[0] = h & 255, p[1] = (h >> 8) & 255, p[2] = (h >> 16) & 255, p[3] = (h >> 24) & 255;
     }},
    {"photo-like", [](int x, int y, int size, uint8_t* p) {
         // The benchmark's artwork: gradients, a pattern and noise.
         static std::mt19937 random(42);
         p[0] = static_cast<uint8_t>(x * 255 / size);
         // The generator is static and runs on from one drawing to the next, so drawing this
         // picture twice gives different noise. The reference must therefore be decoded from the
         // very image that was rendered. The sum can pass 255 and wraps: 250 + 20 becomes 14.
         p[1] = static_cast<uint8_t>((y * 255 / size + random() % 32) & 0xFF);
         p[2] = static_cast<uint8_t>(((x ^ y) & 0xFF) / 2 + random() % 64);
         p[3] = 255;
     }},
};

objc::Ref<CGImage> draw(const Picture& picture, int size) {
    std::vector<uint8_t> bytes(4 * static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t p[4];
            picture.pixel(x, y, size, p);
            uint8_t* q = bytes.data() + 4 * (static_cast<size_t>(y) * size + x);
            // Premultiplies with rounding to the nearest: 200 at alpha 128 is 100.39 and gives
            // 100. Alpha 255 leaves the value unchanged and alpha 0 makes it 0.
            auto pm = [&](uint8_t c) { return static_cast<uint8_t>((c * p[3] + 127) / 255); };
            q[CGImage::kRed] = pm(p[0]), q[CGImage::kGreen] = pm(p[1]), q[CGImage::kBlue] = pm(p[2]), q[CGImage::kAlpha] = p[3];
        }
    return CGImage::create(size, size, std::move(bytes), 4 * size);
}

// Each recipe takes the one before as its input. Variances of successive Gaussians add, so three
// of sigma equal one of sigma * sqrt(3): 10 becomes about 17.32. The references rely on this.
RecipeRef threeBlurs(RecipeRef input, double sigma) {
    for (int i = 0; i < 3; ++i) input = std::make_shared<GaussianBlurRecipe>(input, sigma);
    return input;
}

// One set of parameters, given to both the renderer's chain and the exact one, so that the two
// cannot drift apart.
struct ChainSettings {
    const char* name;
    float saturation, brightness, contrast;
    double tint[4];  // sRGB, unpremultiplied
};
const ChainSettings kSettings[] = {
    {"module's", 1.2f, -0.05f, 1.1f, {0.1, 0.1, 0.12, 0.5}},
    {"harsh", 1.6f, -0.25f, 1.6f, {0.8, 0.6, 0.5, 0.9}},
};

std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2g %%", 100 * share);
    return text;
}

// The blurred centre of mass of one opaque pixel at every place in a grid
// cell, against where the pixel is: the largest distance, in pixels.
double centreOfMassError(double sigma) {
    double total = sigma * std::sqrt(3.0);
    int step = GridGaussian(total).step();
    // Leaves at least 8 combined deviations around the pixel on every side, because a tail cut off
    // at one side would pull the centre of mass towards the other. For sigma 2 the total is 3.46
    // and the margin 30.
    int margin = static_cast<int>(std::ceil(8 * total)) + 2;
    int size = 2 * margin + step + 1;
    double worst = 0;
    for (int p = 0; p < step; ++p) {
        // Takes x through each phase once while y jumps in strides of 5, so step pairs are
        // measured, not all step * step. With a step of 8, p = 1, 2, 3 would pair with 5, 2, 7.
        int dotX = margin + p, dotY = margin + (p * 5) % step;
        std::vector<uint8_t> bytes(4 * static_cast<size_t>(size) * size, 0);
        // dotY counts from the bottom but bitmap rows are stored from the top, hence the flip.
        // Four bytes of 255 are opaque white in any channel order.
        std::memset(bytes.data() + 4 * (static_cast<size_t>(size - 1 - dotY) * size + dotX), 255, 4);
        RecipeRef blur = threeBlurs(std::make_shared<BitmapRecipe>(CGImage::create(size, size, std::move(bytes), 4 * size)), sigma);
        PixelRect region{0, 0, size, size};
        auto rows = blur->rows(region);
        std::vector<float> line(4 * static_cast<size_t>(size));
        double mass = 0, mx = 0, my = 0;
        for (int y = 0; y < size; ++y) {
            // Reads the recipe's float rows directly rather than the bytes of a rendered image,
            // which would add their own rounding to the distance.
            rows->row(y, 0, size, line.data());
            for (int x = 0; x < size; ++x) {
                double a = line[4 * x + 3];
                // Alpha is the weight, and pixel centres lie at half coordinates, as in the
                // comparison with dotX + 0.5 below.
                mass += a, mx += a * (x + 0.5), my += a * (y + 0.5);
            }
        }
        worst = std::max(worst, std::hypot(mx / mass - (dotX + 0.5), my / mass - (dotY + 0.5)));
    }
    return worst;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {736, 1334};
    // hardware_concurrency may return 0, and 1 / 2 is 0 as well, so at least one thread is kept.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
    // Options come in pairs of name and value. A last name without a value is ignored, and so is a
    // pair with an unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sizes") == 0) {
            sizes.clear();
            for (char* s = std::strtok(argv[i + 1], ","); s; s = std::strtok(nullptr, ",")) sizes.push_back(std::atoi(s));
        } else if (std::strcmp(argv[i], "--threads") == 0) {
            threads = std::atoi(argv[i + 1]);
        }
    }
    const double sigmas[] = {2, 4, 10, 20, 40};

    std::printf("Three blurs of sigma against one exact Gaussian of sigma * sqrt(3), over the picture and a border of 3 sigma, "
                "and in the band within 3 sigma * sqrt(3) of the picture's edges:\n\n");
    std::printf("| size | sigma | grid step | picture | largest error | mean error | values off by more than 1 | band: largest | band: mean |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (int size : sizes)
        for (double sigma : sigmas) {
            double total = sigma * std::sqrt(3.0);
            int margin = static_cast<int>(std::ceil(3 * sigma));
            for (const Picture& picture : kPictures) {
                auto image = draw(picture, size);
                RecipeRef blur = threeBlurs(std::make_shared<BitmapRecipe>(image), sigma);
                // The region starts at negative coordinates because the blur spreads past the
                // picture. At sigma 40 the margin is 120, so a picture of 736 gives a side of 976.
                auto rendered = render(*blur, CGRectMake(-margin, -margin, size + 2 * margin, size + 2 * margin));
                // The reference covers the same origin and size as the rendered region, since the
                // comparison pairs values by their place in the buffer.
                auto expected = exact::encode(
                    exact::gaussian(exact::decode(*image), total, -margin, -margin, size + 2 * margin, size + 2 * margin, threads));
                auto e = exact::compare(rendered->pixels(), expected);
                int side = size + 2 * margin, band = static_cast<int>(std::ceil(3 * total));
                // The same selection is applied to both buffers, which keeps their values paired.
                auto edge = [&](const std::vector<uint8_t>& all) {
                    return exact::edgeBand(all, -margin, -margin, side, side, size, size, band);
                };
                auto b = exact::compare(edge(rendered->pixels()), edge(expected));
                std::printf("| %d | %g | %d | %s | %d | %.4f | %s | %d | %.4f |\n", size, sigma, GridGaussian(total).step(),
                            picture.name, e.largest, e.mean, percent(e.overOne).c_str(), b.largest, b.mean);
                std::fflush(stdout);
            }
        }

    std::printf("\nA blurred single pixel's centre of mass, the pixel placed at every phase of a grid cell (three blurs of sigma):\n\n");
    std::printf("| sigma | largest distance from the pixel's centre |\n|---|---|\n");
    for (double sigma : sigmas) std::printf("| %g | %.2g px |\n", sigma, centreOfMassError(sigma));

    std::printf("\nThe whole chain (colour controls, three blurs, colour dodge over the tint, crop) against the same chain computed "
                "exactly, the worst of the five pictures:\n\n");
    std::printf("| size | sigma | settings | largest error | mean error | values off by more than 1 |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int size : sizes)
        for (double sigma : sigmas)
            for (const ChainSettings& s : kSettings) {
                exact::Errors worst;
                for (const Picture& picture : kPictures) {
                    auto image = draw(picture, size);
                    RecipeRef controls = std::make_shared<ColorControlsRecipe>(std::make_shared<BitmapRecipe>(image), s.saturation,
                                                                               s.brightness, s.contrast);
                    RecipeRef tint = std::make_shared<ConstantColorRecipe>(s.tint[0], s.tint[1], s.tint[2], s.tint[3]);
                    CGRect extent = CGRectMake(0, 0, size, size);
                    // The crop confines the result to the picture, so this table compares no
                    // border, unlike the first.
                    CropRecipe chain(std::make_shared<ColorDodgeRecipe>(threeBlurs(controls, sigma), tint), extent);
                    auto rendered = render(chain, extent);

                    exact::Plane plane = exact::decode(*image);
                    // Works on the plane in place and must come before the Gaussian, as the recipe
                    // also adjusts colours before it blurs.
                    exact::colorControls(plane, s.saturation, s.brightness, s.contrast);
                    plane = exact::gaussian(plane, sigma * std::sqrt(3.0), 0, 0, size, size, threads);
                    std::array<double, 4> backdrop{};
                    // The reference's backdrop is linear and premultiplied, so the tint is
                    // converted first and then multiplied by alpha: 0.8 is about 0.604 linear, and
                    // at alpha 0.9 about 0.543. Alpha itself is not converted.
                    for (int c = 0; c < 3; ++c) backdrop[c] = exact::toLinear(s.tint[c]) * s.tint[3];
                    backdrop[3] = s.tint[3];
                    exact::colorDodge(plane, backdrop);
                    auto e = exact::compare(rendered->pixels(), exact::encode(plane));
                    // Each figure keeps its own maximum, so one row may combine errors from
                    // different pictures.
                    worst.largest = std::max(worst.largest, e.largest);
                    worst.mean = std::max(worst.mean, e.mean);
                    worst.overOne = std::max(worst.overOne, e.overOne);
                }
                std::printf("| %d | %g | %s | %d | %.4f | %s |\n", size, sigma, s.name, worst.largest, worst.mean,
                            percent(worst.overOne).c_str());
                std::fflush(stdout);
            }
    return 0;
}
