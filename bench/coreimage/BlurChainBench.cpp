// The artwork background's filter chain (colour controls, three blurs,
// colour dodge, crop) at the two artwork sizes and three radii, beside a
// memcpy of the artwork, a copy far larger than the core's own caches (the
// memory's bandwidth, which sets the floor), and, where OpenCV is
// installed, three single-threaded OpenCV Gaussian blurs with a zero
// border on the same 8-bit RGBA pixels; dominantColor's pass over the
// pixels; and the background's whole path from newly published artwork
// data to the blurred image, with the equality test it makes on the way
// beside the PNG encodings that test replaces. Compare the rows of one run.

#include "artwork/ImageEquality.h"
#include "coreimage/Crop.h"
#include "coreimage/GaussianBlur.h"
#include "coreimage/Renderer.h"
#include "coreimage/Sources.h"
#include "visual/BlurredFrame.h"
#include "visual/DominantColor.h"

#include "foundation/NSData.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIImage.h"

#include <benchmark/benchmark.h>
#if QUORVEL_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
#include <random>
#include <vector>

namespace {

// Artwork-like pixels: smooth gradients with noise on top.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int size : {736, 1334})
        for (int radius : {2, 3, 10, 20, 40}) b->Args({size, radius});
}

// One Gaussian of a small deviation, where the blur runs on the pixels
// themselves rather than on a coarser grid.
void SmallSigmas(benchmark::internal::Benchmark* b) {
    for (int size : {736, 1334})
        for (int sigma : {2, 3, 4}) b->Args({size, sigma});
}

objc::Ref<UIImage> sampleArtwork(int size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size) * size * 4);
    std::mt19937 random(42);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = bytes.data() + 4 * (static_cast<size_t>(y) * size + x);
            p[CGImage::kRed] = static_cast<uint8_t>(x * 255 / size);
            p[CGImage::kGreen] = static_cast<uint8_t>((y * 255 / size + random() % 32) & 0xFF);
            p[CGImage::kBlue] = static_cast<uint8_t>(((x ^ y) & 0xFF) / 2 + random() % 64);
            p[CGImage::kAlpha] = 255;
        }
    return UIImage::withCGImage(CGImage::create(size, size, std::move(bytes), size * 4).get());
}

void BlurChain(benchmark::State& state) {
    auto image = sampleArtwork(static_cast<int>(state.range(0)));
    auto tint = objc::send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, 0.1, 0.1, 0.12, 0.5);
    double radius = static_cast<double>(state.range(1));
    for (auto _ : state) {
        auto out = visual::blurredImageWithTint(image, tint, radius, 1.2, -0.05, 1.1);
        benchmark::DoNotOptimize(out.get());
    }
}

// One blur of the artwork's bitmap, cropped to it, to stored bytes.
void OneBlur(benchmark::State& state) {
    auto image = sampleArtwork(static_cast<int>(state.range(0)));
    auto source = std::make_shared<coreimage::BitmapRecipe>(objc::Ref<CGImage>(image->cgImage()));
    auto blur = std::make_shared<coreimage::GaussianBlurRecipe>(source, static_cast<double>(state.range(1)));
    coreimage::CropRecipe crop(blur, source->extent());
    for (auto _ : state) benchmark::DoNotOptimize(coreimage::render(crop, source->extent()).get());
}

#if QUORVEL_WITH_OPENCV
// `count` single-threaded OpenCV Gaussian blurs of sigma range(1), one
// after the other, with a zero border, on the artwork's 8-bit pixels.
void openCVBlurs(benchmark::State& state, int count) {
    cv::setNumThreads(1);
    auto image = sampleArtwork(static_cast<int>(state.range(0)));
    const CGImage& bitmap = *image->cgImage();
    cv::Mat source(bitmap.height(), bitmap.width(), CV_8UC4, const_cast<uint8_t*>(bitmap.data()), bitmap.bytesPerRow());
    double sigma = static_cast<double>(state.range(1));
    cv::Mat buffers[2];  // the source itself is never written
    for (auto _ : state) {
        const cv::Mat* in = &source;
        for (int i = 0; i < count; ++i) {
            cv::GaussianBlur(*in, buffers[i % 2], cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
            in = &buffers[i % 2];
        }
        benchmark::DoNotOptimize(in->data);
    }
}
void OpenCVOneBlur(benchmark::State& state) { openCVBlurs(state, 1); }
void OpenCVThreeBlurs(benchmark::State& state) { openCVBlurs(state, 3); }
BENCHMARK(OpenCVOneBlur)->Apply(SmallSigmas)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCVThreeBlurs)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// OpenCV's area average, single-threaded, from an artwork of the first size
// to a square of the second: the yardstick for ScaleToHeight's shrinking.
void OpenCVAreaResize(benchmark::State& state) {
    cv::setNumThreads(1);
    auto image = sampleArtwork(static_cast<int>(state.range(0)));
    const CGImage& bitmap = *image->cgImage();
    cv::Mat source(bitmap.height(), bitmap.width(), CV_8UC4, const_cast<uint8_t*>(bitmap.data()), bitmap.bytesPerRow());
    const int side = static_cast<int>(state.range(1));
    cv::Mat out;
    for (auto _ : state) {
        cv::resize(source, out, cv::Size(side, side), 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(OpenCVAreaResize)->Args({1334, 667})->Args({1200, 736})->Unit(benchmark::kMillisecond);
#endif

void DominantColor(benchmark::State& state) {
    auto image = sampleArtwork(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(visual::dominantColor(image).get());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image->cgImage()->pixels().size()));
}

void Memcpy(benchmark::State& state) {
    auto image = sampleArtwork(static_cast<int>(state.range(0)));
    const auto& pixels = image->cgImage()->pixels();
    std::vector<uint8_t> copy(pixels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
}

// What the background does with a newly published artwork on a screen as
// high as the artwork: decode the data, compare the image with the
// artwork shown before (another one), scale it to the screen height, take
// its dominant colour as the tint and run the chain at radius 20.
void BackgroundPath(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    objc::Ref<NSData> published = UIImageJPEGRepresentation(sampleArtwork(size), 0.5);
    // The same picture before its JPEG round trip: same size, other pixels.
    objc::Ref<UIImage> previous = sampleArtwork(size);
    for (auto _ : state) {
        auto image = objc::send(UIImage::staticClass(), sdk::imageWithData, published.get());
        bool same = artwork::imagesEncodeAlike(previous, image);
        benchmark::DoNotOptimize(same);
        auto scaled = visual::imageScaledToHeight(image, static_cast<float>(size));
        auto tint = objc::send(visual::dominantColor(image), sdk::colorWithAlphaComponent, 0.35);
        auto out = visual::blurredImageWithTint(scaled, tint, 20, 1.4, -0.08, 1.05);
        benchmark::DoNotOptimize(out.get());
    }
}

// The path's first steps on their own: decoding the published data, and
// scaling the decoded artwork to the screen height.
void DecodePublished(benchmark::State& state) {
    objc::Ref<NSData> published = UIImageJPEGRepresentation(sampleArtwork(static_cast<int>(state.range(0))), 0.5);
    for (auto _ : state) benchmark::DoNotOptimize(objc::send(UIImage::staticClass(), sdk::imageWithData, published.get()).get());
}

// Scaling from an artwork of the first size to a screen height of the
// second: as high (the path above, which shares the bitmap), enlarged
// (bilinear) and shrunk beyond 3/4 (a footprint average), by half and by
// a factor that is no whole number.
void ScaleToHeight(benchmark::State& state) {
    auto image = sampleArtwork(static_cast<int>(state.range(0)));
    float height = static_cast<float>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(visual::imageScaledToHeight(image, height).get());
}

// The artwork published again: the images are equal, so every pixel is
// compared (the most the test costs), against comparing PNG encodings.
void EqualityByPixels(benchmark::State& state) {
    auto a = sampleArtwork(static_cast<int>(state.range(0))), b = sampleArtwork(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(artwork::imagesEncodeAlike(a, b));
}

void EqualityByPng(benchmark::State& state) {
    auto a = sampleArtwork(static_cast<int>(state.range(0))), b = sampleArtwork(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        objc::Ref<NSData> first = UIImagePNGRepresentation(a), second = UIImagePNGRepresentation(b);
        benchmark::DoNotOptimize(first->bytes() == second->bytes());
    }
}

// A copy of 64 MB, beyond what one core keeps close: bytes read plus bytes
// written per second is the bandwidth that bounds a sweep over an image.
void MemoryBandwidth(benchmark::State& state) {
    const size_t size = size_t{64} << 20;
    std::vector<uint8_t> from(size, 1), to(size, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * size));
}

} // namespace

BENCHMARK(BlurChain)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(OneBlur)->Apply(SmallSigmas)->Unit(benchmark::kMillisecond);
BENCHMARK(BackgroundPath)->Arg(736)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodePublished)->Arg(736)->Unit(benchmark::kMillisecond);
BENCHMARK(ScaleToHeight)->Args({736, 736})->Args({600, 736})->Args({1334, 667})->Args({1200, 736})->Unit(benchmark::kMillisecond);
BENCHMARK(EqualityByPixels)->Arg(736)->Unit(benchmark::kMillisecond);
BENCHMARK(EqualityByPng)->Arg(736)->Unit(benchmark::kMillisecond);
BENCHMARK(DominantColor)->Arg(736)->Arg(1334)->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy)->Arg(736)->Arg(1334)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemoryBandwidth)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
