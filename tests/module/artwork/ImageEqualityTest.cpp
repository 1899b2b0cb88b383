// The background finds a republished artwork by its pixels; the answer must
// be the one a byte comparison of the two PNG encodings would give.

#include "artwork/ImageEquality.h"

#include "foundation/NSData.h"
#include "uikit/UIImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using objc::Ref;

// A width x height bitmap whose stored pixels `paint` chooses, as
// (blue, green, red, alpha) bytes in memory order.
using Painter = std::function<void(int x, int y, uint8_t* pixel)>;

Ref<UIImage> bitmap(int width, int height, const Painter& paint, double scale = 1,
                    UIImageOrientation orientation = UIImageOrientationUp) {
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) paint(x, y, bytes.data() + 4 * (static_cast<size_t>(y) * width + x));
    return UIImage::withCGImage(CGImage::create(width, height, std::move(bytes), width * 4).get(), scale, orientation);
}

void gradient(int x, int y, uint8_t* p) {
    p[CGImage::kRed] = static_cast<uint8_t>(x * 37);
    p[CGImage::kGreen] = static_cast<uint8_t>(y * 53);
    p[CGImage::kBlue] = static_cast<uint8_t>((x ^ y) * 11);
    p[CGImage::kAlpha] = 255;
}

// Half transparent on the left half, so that a colour byte changes what
// the encoder stores only by a rounding step.
void translucent(int x, int y, uint8_t* p) {
    gradient(x, y, p);
    if (x < 4)
        for (int c : {CGImage::kRed, CGImage::kGreen, CGImage::kBlue, CGImage::kAlpha}) p[c] = static_cast<uint8_t>(p[c] / 2);
}

Painter withPixel(Painter base, int px, int py, std::function<void(uint8_t*)> change) {
    return [=](int x, int y, uint8_t* p) {
        base(x, y, p);
        if (x == px && y == py) change(p);
    };
}

bool pngsEqual(UIImage* a, UIImage* b) {
    Ref<NSData> first = UIImagePNGRepresentation(a), second = UIImagePNGRepresentation(b);
    return first && second && first->bytes() == second->bytes();
}

TEST(ImageEquality, AgreesWithThePngEncodings) {
    Ref<UIImage> original = bitmap(8, 6, gradient);
    struct Case {
        std::string name;
        Ref<UIImage> a, b;
        bool equal;
    };
    const Case cases[] = {
        {"the same image", original, original, true},
        {"identical pixels", original, bitmap(8, 6, gradient), true},
        {"one pixel different", original, bitmap(8, 6, withPixel(gradient, 7, 5, [](uint8_t* p) { p[CGImage::kBlue] ^= 1; })), false},
        {"one alpha different", original, bitmap(8, 6, withPixel(gradient, 0, 0, [](uint8_t* p) { p[CGImage::kAlpha] = 254; })), false},
        {"same pixels at another scale", original, bitmap(8, 6, gradient, 2), true},
        {"same pixels in another orientation", original, bitmap(8, 6, gradient, 1, UIImageOrientationDown), false},
        {"both turned alike, at other scales", bitmap(8, 6, gradient, 1, UIImageOrientationLeft), bitmap(8, 6, gradient, 3, UIImageOrientationLeft), true},
        {"different size", original, bitmap(6, 8, gradient), false},
        {"a row longer", original, bitmap(9, 6, gradient), false},
        {"first absent", nullptr, original, false},
        {"second absent", original, nullptr, false},
        {"both absent", nullptr, nullptr, false},
        // Stored colours that differ but that the encoder stores alike:
        // colour under a zero alpha, colour above its alpha.
        {"colour under zero alpha", bitmap(4, 4, [](int, int, uint8_t* p) { p[CGImage::kRed] = 0; }),
         bitmap(4, 4, [](int, int, uint8_t* p) { p[CGImage::kRed] = 9; }), true},
        {"colour above its alpha",
         bitmap(4, 4, [](int, int, uint8_t* p) { p[CGImage::kAlpha] = 100, p[CGImage::kGreen] = 200; }),
         bitmap(4, 4, [](int, int, uint8_t* p) { p[CGImage::kAlpha] = 100, p[CGImage::kGreen] = 140; }), true},
        {"translucent, identical", bitmap(8, 6, translucent), bitmap(8, 6, translucent), true},
        {"translucent, one colour step", bitmap(8, 6, translucent),
         bitmap(8, 6, withPixel(translucent, 1, 1, [](uint8_t* p) { p[CGImage::kRed] += 1; })), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(artwork::imagesEncodeAlike(c.a.get(), c.b.get()), c.equal) << c.name;
        EXPECT_EQ(artwork::imagesEncodeAlike(c.a.get(), c.b.get()), pngsEqual(c.a.get(), c.b.get())) << c.name;
        EXPECT_EQ(artwork::imagesEncodeAlike(c.b.get(), c.a.get()), c.equal) << c.name << " (swapped)";
    }
}

TEST(ImageEquality, AnImageWithoutABitmapEqualsNothing) {
    Ref<UIImage> empty = objc::make<UIImage>();
    EXPECT_FALSE(artwork::imagesEncodeAlike(empty.get(), empty.get()));
    EXPECT_FALSE(pngsEqual(empty.get(), empty.get()));
}

} // namespace
