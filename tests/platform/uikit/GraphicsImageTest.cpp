/*
 * Covers loading images by name from a folder, orientation, encoding and decoding, and rendering
 * mode. Bitmaps are black with one red pixel, so a turn, a flip or a lost row shows up as that
 * pixel being in the wrong place. The loading tests write real PNG files in pixel sizes that
 * differ, which lets them tell from size and scale which file was picked. Sizes of images are in
 * points, those of bitmaps in pixels.
 */
#include "foundation/NSData.h"
#include "foundation/NSString.h"
#include "quartz/ImageCodec.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using objc::send;

// An opaque bitmap with one red pixel at (x, y) on black.
objc::Ref<CGImage> marked(int width, int height, int x, int y) {
    // Works on a copy of the blank image's bytes and builds a second image from it. Rows are
    // packed at width * 4 bytes, so in a 6 x 4 bitmap the pixel (5, 3) starts at byte (3 * 6 + 5)
    // * 4 = 92.
    auto image = CGImage::createBlank(width, height);
    std::vector<uint8_t> bytes = image->pixels();
    for (size_t i = 0; i < bytes.size(); i += 4) bytes[i + CGImage::kAlpha] = 255;
    bytes[(static_cast<size_t>(y) * width + x) * 4 + CGImage::kRed] = 255;
    return CGImage::create(width, height, std::move(bytes), width * 4);
}

// The size is in pixels. The encoder's result is dereferenced without a check, so this suits only
// sizes that encode.
void writePng(const std::filesystem::path& file, int width, int height) {
    auto png = *quartz::encodePNG(*marked(width, height, 0, 0));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

class BundleFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name make the folder unique, so test processes running
        // side by side do not overwrite or delete each other's files.
        folder = std::filesystem::temp_directory_path() / ("qv-bundle-" + std::to_string(getpid()) + "-" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Play exists in a plain and a double variant, Only in the plain one, which gives the
        // lookup both a choice and a fallback to make.
        writePng(folder / "Play.png", 10, 10);
        writePng(folder / "Play@2x.png", 20, 20);
        writePng(folder / "Only.png", 7, 7);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(BundleFolder, NamedImagesPreferTheScreensVariantAndAreCached) {
    auto retina = UIImage::named("Play", folder, 2);
    ASSERT_TRUE(retina);
    EXPECT_EQ(retina->scale(), 2);
    // 20 pixels at scale 2 are 10 points, the same size in points as the plain variant.
    EXPECT_EQ(retina->size(), (CGSize{10, 10}));
    EXPECT_EQ(retina->name(), "Play");
    // Comparing pointers, not contents, shows that the second lookup returns the same object.
    EXPECT_EQ(UIImage::named("Play", folder, 2).get(), retina.get());  // cached

    auto plain = UIImage::named("Play.png", folder, 1);  // the extension may be given
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale(), 1);
    EXPECT_EQ(plain->cgImage()->width(), 10);

    auto threeX = UIImage::named("Play", folder, 3);  // no @3x: the sharpest there is
    ASSERT_TRUE(threeX);
    EXPECT_EQ(threeX->scale(), 2);
    auto onlyPlain = UIImage::named("Only", folder, 3);
    ASSERT_TRUE(onlyPlain);
    EXPECT_EQ(onlyPlain->scale(), 1);

    EXPECT_FALSE(UIImage::named("Missing", folder, 2));
}

// Anything answering bundlePath serves as the bundle.
class TestBundle : public objc::Object {
public:
    static objc::Class* staticClass() {
        // The static local registers the class once, on the first call; later calls return the
        // same class. The method casts self back to TestBundle to reach the path, which holds
        // because it is added to this class alone.
        static objc::Class* cls = objc::defineClass<TestBundle>("GraphicsTestBundle", objc::Object::staticClass(), [](objc::Class* c) {
            objc::addMethod(c, objc::Message<objc::Ref<NSString>()>{"bundlePath"},
                            +[](objc::id self, objc::SEL) { return NSString::from(static_cast<TestBundle*>(self)->path); });
        });
        return cls;
    }
    // Set it before the bundle is passed on; bundlePath reads it at the time of the message.
    std::string path;
};

TEST_F(BundleFolder, ImageNamedInBundleMessage) {
    auto bundle = objc::make<TestBundle>();
    bundle->path = folder.string();
    // The message carries no scale, so the lookup uses the default image scale. With 2 it picks
    // the @2x file, which the scale check below confirms. The default goes back to 1 before any
    // assertion can leave the test.
    uikit::setDefaultImageScale(2);
    auto image = send(UIImage::staticClass(), sdk::imageNamedInBundle, NSString::from("Play").get(), bundle.get());
    uikit::setDefaultImageScale(1);
    ASSERT_TRUE(image);
    EXPECT_EQ(send(image, sdk::scale), 2);
    EXPECT_FALSE(send(UIImage::staticClass(), sdk::imageNamedInBundle, NSString::from("Nope").get(), bundle.get()));
}

TEST(GraphicsImage, SidewaysOrientationsSwapTheSizeAndDrawUpright) {
    // 4 x 2 pixels at scale 2 with the top left pixel marked.
    auto right = send(UIImage::staticClass(), sdk::imageWithCGImageScaleOrientation, marked(4, 2, 0, 0).get(), 2.0,
                      long(UIImageOrientationRight));
    ASSERT_TRUE(right);
    // 4 x 2 pixels at scale 2 are 2 x 1 points, and the sideways orientation swaps them to 1 x 2.
    EXPECT_EQ(send(right, sdk::size), (CGSize{1, 2}));
    EXPECT_EQ(send(right, sdk::imageOrientation), UIImageOrientationRight);
    // Turned a quarter clockwise, the top left pixel ends at the top right.
    auto upright = right->uprightBitmap();
    ASSERT_EQ(upright->width(), 2);
    ASSERT_EQ(upright->height(), 4);
    EXPECT_EQ(upright->pixel(1, 0).red, 255);
    EXPECT_EQ(upright->pixel(0, 0).red, 0);

    // At scale 2 this context has 2 x 4 pixels, just like the upright bitmap, so drawing maps
    // pixel to pixel and no resampling blurs the mark.
    UIGraphicsBeginImageContextWithOptions({1, 2}, false, 2);
    send(right, sdk::drawInRect, CGRectMake(0, 0, 1, 2));
    auto drawn = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(drawn->cgImage()->pixel(1, 0).red, 255);
    // The bottom left is where the mark would land if the image were turned the other way.
    EXPECT_EQ(drawn->cgImage()->pixel(0, 3).red, 0);
}

TEST(GraphicsImage, DataRoundTripsAndTemplateModeKeepsTheBitmap) {
    // The mark sits in the last pixel of the last row, so a wrong row length or a dropped row in
    // the round trip would lose it.
    auto image = UIImage::withCGImage(marked(6, 4, 5, 3), 2);
    auto png = UIImagePNGRepresentation(image);
    ASSERT_TRUE(png);
    // The scale is given again when decoding: 6 x 4 pixels at 2 make 3 x 2 points.
    auto decoded = send(UIImage::staticClass(), sdk::imageWithDataScale, png.get(), 2.0);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (CGSize{3, 2}));
    EXPECT_EQ(decoded->cgImage()->pixel(5, 3).red, 255);

    auto jpeg = UIImageJPEGRepresentation(image, 0.8);
    ASSERT_TRUE(jpeg);
    // JPEG is lossy, so the test asks only that the data decodes and compares no pixels.
    EXPECT_TRUE(send(UIImage::staticClass(), sdk::imageWithData, jpeg.get()));
    EXPECT_FALSE(UIImageJPEGRepresentation(nullptr, 0.8));
    EXPECT_FALSE(send(UIImage::staticClass(), sdk::imageWithData, NSData::with({1, 2, 3}).get()));

    auto shape = send(image, sdk::imageWithRenderingMode, long(UIImageRenderingModeAlwaysTemplate));
    EXPECT_EQ(send(shape, sdk::renderingMode), UIImageRenderingModeAlwaysTemplate);
    // The new image shares the bitmap by pointer and differs in its mode; the original's mode
    // stays automatic.
    EXPECT_EQ(shape->cgImage(), image->cgImage());
    EXPECT_EQ(image->renderingMode(), UIImageRenderingModeAutomatic);
}

} // namespace
