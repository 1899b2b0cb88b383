#include "quartz/CGContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Noise with see-through parts (premultiplied), so that a sample taken at
// another place, a weight off or a blend applied twice shows.
std::vector<uint8_t> noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        int alpha = random() % 3 == 0 ? static_cast<int>(random() % 256) : 255;
        for (int c : {CGImage::kRed, CGImage::kGreen, CGImage::kBlue}) bytes[i + c] = static_cast<uint8_t>(random() % (alpha + 1));
        bytes[i + CGImage::kAlpha] = static_cast<uint8_t>(alpha);
    }
    return bytes;
}

objc::Ref<CGImage> noiseImage(int width, int height, unsigned seed) {
    return CGImage::create(width, height, noise(width, height, seed), width * 4);
}

struct Draw {
    const char* name;
    CGSize canvas;  // points
    double scale;
    CGRect rect;
    bool flipped = false;
    double alpha = 1;
    CGBlendMode blend = kCGBlendModeNormal;
    int interpolation = 0;
    bool roundClip = false;  // a clip of curved, unaligned edges besides the image's own
    int imageSide = 150;
};

// The draw over a see-through noisy background, as the frame's bytes.
std::vector<uint8_t> drawn(const CGImage& image, const Draw& d) {
    auto context = CGContext::createImageContext(d.canvas, d.scale, false);
    EXPECT_TRUE(context);
    auto background = noiseImage(context->pixelWidth(), context->pixelHeight(), 99);
    context->drawImage(CGRectMake(0, 0, d.canvas.width, d.canvas.height), *background, false);
    context->save();
    if (d.roundClip) {
        cairo_arc(context->cairo(), d.canvas.width / 2 + 0.3, d.canvas.height / 2 - 0.7, d.canvas.height * 0.45, 0, 2 * M_PI);
        cairo_clip(context->cairo());
    }
    context->state().alpha = d.alpha;
    context->state().blendMode = d.blend;
    context->state().interpolation = d.interpolation;
    context->drawImage(d.rect, image, d.flipped);
    context->restore();
    return context->makeImage()->pixels();
}

const Draw kDraws[] = {
    {"enlarged across the canvas, panned by a fraction", {300, 280}, 1, CGRectMake(-140.25, 0, 600, 630.5)},
    {"enlarged at scale 2, flipped", {160, 150}, 2, CGRectMake(-3, -8.5, 170.4, 180), true},
    {"shrunk by four at scale 2", {150, 190}, 2, CGRectMake(18, 118.4, 75, 75), false, 1, kCGBlendModeNormal, 0, false, 600},
    {"shrunk a little, half transparent", {300, 280}, 1, CGRectMake(10.5, 3.25, 260, 250), false, 0.6, kCGBlendModeNormal, 0, false, 340},
    {"multiplied, inside a round clip", {320, 300}, 1, CGRectMake(-20, -10, 340, 330), false, 1, kCGBlendModeMultiply, 0, true},
    {"unfiltered, at whole pixels", {300, 280}, 1, CGRectMake(-7, 2, 400, 300), false, 1, kCGBlendModeNormal, 1},
    {"the best filter, part of it off the canvas", {300, 280}, 1, CGRectMake(20.7, 10.2, 500, 500), false, 0.8, kCGBlendModeNormal, 3},
};

// A bitmap drawn again exactly as before gives the bytes of its first draw
// (its filtered pixels are kept from the second on), in every state of the
// draw; a bitmap that is never drawn twice the same way is the reference.
TEST(StretchedDraw, DrawnAgainGivesTheSameBytes) {
    for (const Draw& d : kDraws) {
        SCOPED_TRACE(d.name);
        auto image = noiseImage(d.imageSide, d.imageSide, 7);
        const std::vector<uint8_t> expected = drawn(*noiseImage(d.imageSide, d.imageSide, 7), d);
        for (int time = 1; time <= 3; ++time) {
            std::vector<uint8_t> again = drawn(*image, d);
            ASSERT_EQ(again.size(), expected.size());
            size_t differing = 0;
            for (size_t i = 0; i < again.size(); ++i) differing += again[i] != expected[i];
            EXPECT_EQ(differing, 0u) << "draw " << time;
        }
        EXPECT_TRUE(image->stretchCache().keeps()) << "the draws above came from kept pixels";
    }
}

// Drawn in turn two ways, the kept way comes back from its pixels and the
// other is filtered afresh; small draws and whole-pixel copies are never kept.
TEST(StretchedDraw, AnotherDrawInBetweenIsFilteredAfresh) {
    auto image = noiseImage(150, 150, 3);
    const Draw& first = kDraws[0];
    const Draw& second = kDraws[3];
    const auto expectedFirst = drawn(*noiseImage(150, 150, 3), first);
    const auto expectedSecond = drawn(*noiseImage(150, 150, 3), second);
    for (const Draw* d : {&first, &first, &second, &first, &second, &first}) EXPECT_EQ(drawn(*image, *d), d == &first ? expectedFirst : expectedSecond) << d->name;

    auto icon = noiseImage(40, 40, 5);
    auto copied = noiseImage(300, 280, 5);
    for (int time = 0; time < 3; ++time) {
        drawn(*icon, Draw{"icon", {300, 280}, 1, CGRectMake(10.5, 10.5, 34, 34)});
        drawn(*copied, Draw{"copy", {300, 280}, 1, CGRectMake(0, 0, 300, 280)});
    }
    EXPECT_FALSE(icon->stretchCache().keeps());
    EXPECT_FALSE(copied->stretchCache().keeps());
}

// Every blend mode, with alpha and edges that end inside pixels: the
// modes that combine the filtered samples unrounded, and copying with its
// own blend at partly covered edges, are filtered each time.
TEST(StretchedDraw, EveryBlendModeDrawnAgainGivesTheSameBytes) {
    for (int mode = kCGBlendModeNormal; mode <= kCGBlendModePlusLighter; ++mode) {
        SCOPED_TRACE(testing::Message() << "blend mode " << mode);
        Draw d{"blend", {300, 280}, 1, CGRectMake(0.5, 0.25, 400, 300), false, 0.7, static_cast<CGBlendMode>(mode)};
        auto image = noiseImage(150, 150, 11);
        const auto expected = drawn(*noiseImage(150, 150, 11), d);
        for (int time = 1; time <= 3; ++time) EXPECT_EQ(drawn(*image, d), expected) << "draw " << time;
    }
}

} // namespace
