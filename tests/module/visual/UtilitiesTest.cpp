/*
 * Exercises the shared utility object and the custom font functions: joining text, tinting,
 * drawing and resizing images, picturing a view, listing font files and registering fonts. The
 * utility object is reached through messages, while the font functions are called directly. Tests
 * that need files run against a temporary device root, so they write below a host folder and then
 * pass device paths such as /Fonts/A.ttf. The two image tests set the default image scale
 * themselves before drawing, and the font test depends on its order of steps because registered
 * names are cached.
 */
#include "Pictures.h"

#include "visual/CustomFont.h"
#include "visual/HalvaneUtils.h"
#include "visual/VisualMessages.h"

#include "foundation/DeviceRoot.h"
#include "sim/root/DeviceLayout.h"
#include "render/Snapshot.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace visual {
namespace {

namespace fs = std::filesystem;
using pictures::Pixel;
namespace m = messages;

objc::Ref<UIColor> rgba(double r, double g, double b, double a) {
    return objc::send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, r, g, b, a);
}

objc::Ref<NSArray> strings(int count) {
    std::vector<objc::Ref<objc::Object>> items;
    for (int i = 0; i < count; ++i) items.push_back(NSString::from("line" + std::to_string(i)));
    return NSArray::with(std::move(items));
}

// A device root of its own in a fresh temporary folder.
class DeviceFolder : public ::testing::Test {
protected:
    // The old root must be saved before it is replaced, since TearDown puts it back for the tests
    // that follow.
    void SetUp() override {
        previous_ = foundation::deviceRoot();
        foundation::setDeviceRoot(root_.path());
    }
    void TearDown() override {
        foundation::setDeviceRoot(previous_);
    }
    // The path must begin with a slash, which is dropped: joining an absolute path with / would
    // replace the root instead of extending it. "/Fonts/A.ttf" thus lands in Fonts/A.ttf below the
    // root. The temporary stream closes at the end of its statement, so the file is complete on
    // return.
    void write(const std::string& devicePath, const std::string& bytes) {
        fs::path file = root_.path() / devicePath.substr(1);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The fixture's members outlive TearDown, so the previous root is back in place before this
    // one is destroyed.
    sim::root::TemporaryRoot root_;
    fs::path previous_;
};

TEST(HalvaneUtils, IsSharedAndAnswersItsMessages) {
    auto shared = objc::send(HalvaneUtils::staticClass(), m::sharedInstance);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared, HalvaneUtils::sharedInstance());
    EXPECT_EQ(stringText(objc::send(shared, m::multilineStringFromArray, strings(3).get())), "line0\nline1\nline2");
    EXPECT_EQ(stringText(objc::send(shared, m::multilineStringFromArray, strings(1).get())), "line0");
    EXPECT_EQ(stringText(objc::send(shared, m::multilineStringFromArray, strings(5).get())), "line0\nline1\nline2\nline3\nline4");
    // Five lines are still joined, but six give an empty text rather than the first five; an empty
    // array gives the same.
    EXPECT_EQ(stringText(objc::send(shared, m::multilineStringFromArray, strings(6).get())), "");
    EXPECT_EQ(stringText(objc::send(shared, m::multilineStringFromArray, strings(0).get())), "");
}

TEST(HalvaneUtils, TintsTheSilhouette) {
    // At scale 1 points and pixels coincide, so the pixel coordinates sampled below are also
    // positions in points.
    uikit::setDefaultImageScale(1);
    auto utils = HalvaneUtils::sharedInstance();
    auto clear = UIImage::withCGImage(pictures::solid(6, 4, {0, 0, 0, 0}).get());
    auto tintedClear = objc::send(utils, m::tintImageWithColor, clear.get(), rgba(1, 0, 0, 1).get());
    ASSERT_TRUE(tintedClear);
    EXPECT_EQ(tintedClear->size(), CGSizeMake(6, 4));
    // Nothing of the tint may show where the source has no coverage, so the colour bytes have to
    // be zero as well as the alpha.
    for (uint8_t byte : tintedClear->cgImage()->pixels()) ASSERT_EQ(byte, 0);

    auto shape = UIImage::withCGImage(pictures::make(6, 4, [](int x, int) { return Pixel{10, 200, 30, static_cast<uint8_t>(x < 3 ? 255 : 128)}; }).get());
    auto tinted = objc::send(utils, m::tintImageWithColor, shape.get(), rgba(0, 0, 1, 0.5).get());
    // One sample is taken from the opaque left half and one from the right half, whose alpha is
    // 128.
    Pixel solid = pictures::at(*tinted->cgImage(), 1, 1), half = pictures::at(*tinted->cgImage(), 4, 2);
    // The tint's alpha multiplies the shape's: 255 x 0.5 is 127.5 and 128 x 0.5 is 64, with one
    // step allowed for rounding.
    EXPECT_NEAR(solid.a, 128, 1);
    EXPECT_NEAR(half.a, 64, 1);
    // The source's own colour (10, 200, 30) is gone; only its alpha shapes the result.
    EXPECT_EQ(solid.r, 0);
    EXPECT_EQ(solid.b, solid.a);  // blue, premultiplied

    auto circle = objc::send(utils, m::circleWithSize, CGSizeMake(10, 10));
    EXPECT_EQ(pictures::at(*circle->cgImage(), 5, 5), (Pixel{255, 255, 255, 255}));
    // The centre of the corner pixel is about 6.4 from the middle of the square, beyond the
    // circle's radius of 5.
    EXPECT_EQ(pictures::at(*circle->cgImage(), 0, 0).a, 0);
    auto stretched = objc::send(utils, m::imageWithImageScaledToSize, shape.get(), CGSizeMake(12, 2));
    EXPECT_EQ(stretched->size(), CGSizeMake(12, 2));
}

TEST(HalvaneUtils, PicturesAViewsLayerTreeOverItsBoundsAtTheScreensScale) {
    uikit::setDefaultImageScale(2);
    // Away from the origin: the picture is of the view's own space.
    auto view = UIView::create(CGRectMake(30, 40, 10, 6));
    objc::send(view, sdk::setBackgroundColor, rgba(0, 0, 1, 1).get());
    // In the picture's pixels, at scale 2, this view fills columns 10 to 19 of rows 0 to 5.
    auto inner = UIView::create(CGRectMake(5, 0, 5, 3));
    objc::send(inner, sdk::setBackgroundColor, rgba(1, 0, 0, 1).get());
    objc::send(view, sdk::addSubview, inner.get());

    auto picture = objc::send(HalvaneUtils::sharedInstance(), m::imageWithView, view.get());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), CGSizeMake(10, 6));
    EXPECT_EQ(picture->scale(), 2.0);
    const CGImage& bitmap = *picture->cgImage();
    ASSERT_EQ(bitmap.width(), 20);
    ASSERT_EQ(bitmap.height(), 12);
    // The three samples fall left of the inner view, on it, and below it, so a shifted or flipped
    // drawing would change at least one.
    EXPECT_EQ(pictures::at(bitmap, 0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pictures::at(bitmap, 19, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pictures::at(bitmap, 19, 11), (Pixel{0, 0, 255, 255}));
    // The compositor's own picture of the tree, pixel for pixel.
    EXPECT_EQ(bitmap.pixels(), render::renderLayerTree(view, 2)->pixels());

    // A view that is not opaque leaves what its layers do not cover
    // transparent; an opaque one gives an opaque picture, whatever alpha
    // its layers draw with.
    auto empty = UIView::create(CGRectMake(0, 0, 4, 4));
    objc::send(empty, sdk::setOpaque, false);
    auto uncovered = objc::send(HalvaneUtils::sharedInstance(), m::imageWithView, empty.get());
    ASSERT_TRUE(uncovered);
    for (uint8_t byte : uncovered->cgImage()->pixels()) ASSERT_EQ(byte, 0);
    auto opaque = UIView::create(CGRectMake(0, 0, 4, 4));
    objc::send(opaque, sdk::setOpaque, true);
    objc::send(opaque, sdk::setBackgroundColor, rgba(0, 0, 1, 0.5).get());
    auto covered = objc::send(HalvaneUtils::sharedInstance(), m::imageWithView, opaque.get());
    ASSERT_TRUE(covered);
    const CGImage& solid = *covered->cgImage();
    for (int y = 0; y < solid.height(); ++y)
        for (int x = 0; x < solid.width(); ++x) ASSERT_EQ(pictures::at(solid, x, y).a, 255) << x << "," << y;
    // The cast gives the null argument the pointer type the message expects; a nil view gives no
    // picture.
    EXPECT_EQ(objc::send(HalvaneUtils::sharedInstance(), m::imageWithView, static_cast<UIView*>(nullptr)), nullptr);
}

TEST_F(DeviceFolder, FindsFontFilesByPathWithoutMovingTheWorkingDirectory) {
    write("/Fonts/A.ttf", "x");
    write("/Fonts/nested/B.otc", "x");
    write("/Fonts/nested/deeper/C.ttc", "x");
    write("/Fonts/D.TTF", "x");  // extensions are compared exactly
    write("/Fonts/notes.txt", "x");
    // A folder with a font extension must not be listed: only files count.
    fs::create_directories(root_.path() / "Fonts/folder.otf");
    fs::path before = fs::current_path();
    auto found = objc::send(HalvaneUtils::sharedInstance(), m::customFontsInDirectory, NSString::from("/Fonts").get());
    EXPECT_EQ(fs::current_path(), before);
    std::vector<std::string> names;
    for (const auto& item : found->items()) names.push_back(stringText(item));
    // Names are relative to the directory asked for, and the comparison fixes their order too.
    EXPECT_EQ(names, (std::vector<std::string>{"A.ttf", "nested/B.otc", "nested/deeper/C.ttc"}));
    auto none = objc::send(HalvaneUtils::sharedInstance(), m::customFontsInDirectory, NSString::from("/Missing").get());
    // A missing directory gives an empty array, not nil.
    EXPECT_EQ(none->count(), 0u);
}

// A font collection of two faces, built from two installed single-face
// files: the collection header, then each face's table directory with its
// offsets moved to where the tables now sit.
std::string collectionOf(const std::vector<fs::path>& faces) {
    // Font files store numbers with the high byte first. Each char goes through uint8_t because a
    // signed char of 0x80 or more would otherwise spread its sign into the upper bits.
    auto u32 = [](const std::string& s, size_t at) {
        return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 | uint8_t(s[at + 3]);
    };
    auto put32 = [](std::string& s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (24 - 8 * i));
    };
    std::string out = "ttcf";
    // The explicit length is needed, as the text holds zero bytes and would otherwise end at the
    // first.
    out += std::string("\x00\x01\x00\x00", 4);
    // Reserves the face count and one offset per face, filled in later. For two faces the header
    // is 4 + 4 + 4 + 8 = 20 bytes, so the first directory starts at 20.
    out += std::string(4 + 4 * faces.size(), '\0');
    put32(out, 8, static_cast<uint32_t>(faces.size()));
    for (size_t f = 0; f < faces.size(); ++f) {
        std::ifstream in(faces[f], std::ios::binary);
        std::string font((std::istreambuf_iterator<char>(in)), {});
        int tables = (uint8_t(font[4]) << 8) | uint8_t(font[5]);
        size_t directory = out.size();
        put32(out, 12 + 4 * f, static_cast<uint32_t>(directory));
        // A face begins with 12 bytes followed by 16 for each table. The whole directory is
        // appended before any table, so its records can be patched in place.
        out += font.substr(0, 12 + 16 * tables);
        for (int t = 0; t < tables; ++t) {
            size_t record = 12 + 16 * t;
            uint32_t offset = u32(font, record + 8), length = u32(font, record + 12);
            while (out.size() % 4) out += '\0';
            // Offsets in a collection count from the start of the file, not of the face, so the
            // single file's values no longer hold. The new one is taken after the padding, when
            // the output's size is where the table will begin.
            put32(out, directory + record + 8, static_cast<uint32_t>(out.size()));
            out += font.substr(offset, length);
        }
    }
    return out;
}

TEST_F(DeviceFolder, RegistersFontFilesAndCachesTheirNames) {
    EXPECT_TRUE(deviceHasFullSupportForFontCollections());
    fs::path installed = "/usr/share/fonts/truetype/dejavu";
    // A fatal check, since the fonts read below would otherwise be empty strings that the
    // collection builder indexes into.
    ASSERT_TRUE(fs::exists(installed / "DejaVuSans.ttf")) << "the test needs the DejaVu fonts";
    write("/Fonts/Pair.ttf", collectionOf({installed / "DejaVuSans.ttf", installed / "DejaVuSans-Bold.ttf"}));
    auto names = registerFontFromURL(NSString::from("/Fonts/Pair.ttf"));
    ASSERT_TRUE(names);
    ASSERT_EQ(names->count(), 2u);
    EXPECT_EQ(stringText(names->at(0)), "DejaVuSans");
    EXPECT_EQ(stringText(names->at(1)), "DejaVuSans-Bold");
    // Two faces: no single font to answer.
    EXPECT_EQ(customFontWithURL(NSString::from("/Fonts/Pair.ttf"), 12), nullptr);
    // The second call answers the cached list, even once the file is gone.
    fs::remove(root_.path() / "Fonts/Pair.ttf");
    // This has to come after the removal, so that only the cache can supply the names.
    EXPECT_EQ(registerFontFromURL(NSString::from("/Fonts/Pair.ttf")), names);

    std::ifstream in(installed / "DejaVuSans-Bold.ttf", std::ios::binary);
    std::string single((std::istreambuf_iterator<char>(in)), {});
    write("/Fonts/Single.ttf", single);
    // The same bytes are stored under two names, so the extension's case alone explains why one
    // gives a font and the other nil.
    write("/Fonts/Capital.TTF", single);
    auto font = customFontWithURL(NSString::from("/Fonts/Single.ttf"), 17);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 17);
    EXPECT_EQ(customFontWithURL(NSString::from("/Fonts/Capital.TTF"), 17), nullptr);

    // The extension is accepted but the content is no font: one function answers nil and the other
    // false.
    write("/Fonts/Broken.ttf", "not a font");
    EXPECT_EQ(registerFontFromURL(NSString::from("/Fonts/Broken.ttf")), nullptr);
    EXPECT_FALSE(registerFromURL(NSString::from("/Fonts/Broken.ttf")));
}

} // namespace
} // namespace visual
