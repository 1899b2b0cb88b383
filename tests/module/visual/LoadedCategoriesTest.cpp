// The loaded module's visual utilities are what the platform's classes
// answer: the categories on UIColor, UIImage and UIFont and the module's
// utility classes exist by name once the library is loaded, as categories
// are attached on the device, and their bodies are the module's functions.

#include "../ModuleHostFixture.h"

#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIImage.h"
#include "foundation/NSArray.h"

#include <array>

namespace {

using namespace objc;

// Declared here as a host or a peer would reach them: by selector name.
const Message<Ref<UIColor>(int)> colorWithHex{"colorWithHex:"};
// Messages are bound by the selector's exact text, so each string here has to agree with the
// module's spelling, colon for colon, and each signature lists one argument per colon.
const Message<Ref<UIColor>(int, double)> colorFromHexWithAlpha{"colorFromHex:WithAlpha:"};
const Message<Ref<UIColor>(NSString*)> colorFromHexString{"colorFromHexString:"};
const Message<Ref<UIColor>(NSString*, double)> colorFromHexStringAlpha{"colorFromHexString:alpha:"};
const Message<bool(NSString*)> isValidHexString{"isValidHexString:"};
const Message<Ref<UIColor>(UIColor*)> legibleColorForColor{"legibleColorForColor:"};
const Message<Ref<UIImage>(UIColor*, double, double, double, double)> blurredImage{
    "blurredImageWithTint:blurRadius:blurSaturation:blurBrightness:blurContrast:"};
// The height is a float, unlike the double parameters of the blur message above; the test passes
// 8.0f to match.
const Message<Ref<UIImage>(float)> imageScaledToHeight{"imageScaledToHeight:"};
const Message<Ref<UIImage>(CGSize)> imageScaledToSize{"imageScaledToSize:"};
const Message<Ref<UIColor>()> dominantColor{"dominantColor"};
const Message<Ref<UIColor>(CGPoint, NSString*)> colorAtPixel{"colorAtPixel:withKey:"};
// The selector really has a lower-case "at" after "pixelColor". Tidying the spelling would name a
// different selector, and the lookup by name in the first test uses the same text.
const Message<Ref<UIColor>(int, int)> pixelColorAt{"pixelColoratX:atY:"};
const Message<UIEdgeInsets(bool)> transparencyInsets{"transparencyInsetsRequiringFullOpacity:"};
const Message<Ref<UIImage>()> trimmed{"imageByTrimmingTransparentPixels"};
const Message<Ref<UIImage>(bool)> trimmedRequiringFullOpacity{"imageByTrimmingTransparentPixelsRequiringFullOpacity:"};
const Message<bool()> fullFontCollectionSupport{"deviceHasFullSupportForFontCollections"};
const Message<bool(NSString*)> registerFromURL{"registerFromURL:"};
const Message<Ref<NSArray>(NSString*)> registerFontFromURL{"registerFontFromURL:"};
const Message<Ref<UIFont>(NSString*, double)> customFontWithURL{"customFontWithURL:size:"};

// Every component starts at -1, outside the 0 to 1 range of the colours compared here, so a
// component that was never written cannot pass for an expected value.
std::array<double, 4> rgba(UIColor* color) {
    std::array<double, 4> c{-1, -1, -1, -1};
    send(color, sdk::getRedGreenBlueAlpha, &c[0], &c[1], &c[2], &c[3]);
    return c;
}

// A 6 x 4 point image at scale 1: transparent, with an opaque red 2 x 2
// square one point in from the top left.
Ref<UIImage> redSquareInMargins() {
    // The false asks for a context that is not opaque, which keeps the margins transparent, and
    // scale 1 makes one point one pixel, so the counts below can be read straight off the
    // rectangle.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(6, 4), false, 1);
    send(send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, 1.0, 0.0, 0.0, 1.0), sdk::setFill);
    // The square covers columns 1 and 2 and rows 1 and 2. That leaves margins of 1 at the top and
    // left, 4 - 3 = 1 at the bottom and 6 - 3 = 3 at the right.
    UIRectFill(CGRectMake(1, 1, 2, 2));
    // The image has to be taken while the context is still current, before the call that ends it.
    Ref<UIImage> image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

class LoadedCategories : public ModuleHostTest {};

TEST_F(LoadedCategories, ThePlatformClassesAnswerTheModulesUtilityMessages) {
    load();
    Class* color = UIColor::staticClass();
    Class* font = UIFont::staticClass();
    Class* image = UIImage::staticClass();
    struct Case {
        Class* receiver;  // a class's metaclass for class methods
        const char* selector;
    };
    // Instance methods are looked up on the class itself and class methods on its metaclass, so an
    // entry with the wrong receiver fails even if the selector exists.
    const Case cases[] = {
        {color->metaclass(), "colorWithHex:"},
        {color->metaclass(), "colorFromHex:WithAlpha:"},
        {color->metaclass(), "colorFromHexString:"},
        {color->metaclass(), "colorFromHexString:alpha:"},
        {color->metaclass(), "isValidHexString:"},
        {color->metaclass(), "legibleColorForColor:"},
        {image, "blurredImageWithTint:blurRadius:blurSaturation:blurBrightness:blurContrast:"},
        {image, "imageScaledToHeight:"},
        {image, "imageScaledToSize:"},
        {image, "dominantColor"},
        {image, "colorAtPixel:withKey:"},
        {image, "pixelColoratX:atY:"},
        {image, "transparencyInsetsRequiringFullOpacity:"},
        {image, "imageByTrimmingTransparentPixels"},
        {image, "imageByTrimmingTransparentPixelsRequiringFullOpacity:"},
        {font->metaclass(), "deviceHasFullSupportForFontCollections"},
        {font->metaclass(), "registerFromURL:"},
        {font->metaclass(), "registerFontFromURL:"},
        {font->metaclass(), "customFontWithURL:size:"},
    };
    // A non-fatal check lets the loop report each missing selector by name instead of stopping at
    // the first.
    for (const Case& c : cases) EXPECT_NE(c.receiver->lookup(sel_registerName(c.selector)), nullptr) << c.selector;
    EXPECT_NE(objc_getClass("HalvaneUtils"), nullptr);
    EXPECT_NE(objc_getClass("SingletonCIContext"), nullptr);
}

TEST_F(LoadedCategories, TheMessagesAnswerWhatTheUtilitiesCompute) {
    load();
    Class* color = UIColor::staticClass();
    // 0x3A is 58, so each channel of #3A3A3A is 58 / 255, about 0.227; the part after the colon in
    // the string is the alpha.
    const double grey = 58 / 255.0;
    auto parsed = rgba(send(color, colorFromHexString, NSString::from("#3A3A3A:0.5").get()));
    EXPECT_NEAR(parsed[0], grey, 1e-6);
    EXPECT_NEAR(parsed[3], 0.5, 1e-9);
    // Text that is no hex colour still gives a colour: opaque red in its channels, with the alpha
    // the caller passed.
    EXPECT_EQ(rgba(send(color, colorFromHexStringAlpha, NSString::from("xyz").get(), 0.25)), (std::array<double, 4>{1, 0, 0, 0.25}));
    EXPECT_NEAR(rgba(send(color, colorWithHex, 0x00FF00))[1], 1, 1e-9);
    EXPECT_NEAR(rgba(send(color, colorFromHexWithAlpha, 0x0000FF, 0.75))[3], 0.75, 1e-9);
    EXPECT_FALSE(send(color, isValidHexString, NSString::from("0x1").get()));
    Ref<UIColor> white = send(color, sdk::colorWithRedGreenBlueAlpha, 1.0, 1.0, 1.0, 1.0);
    EXPECT_EQ(rgba(send(color, legibleColorForColor, white.get())), rgba(send(color, sdk::darkTextColor)));

    Ref<UIImage> square = redSquareInMargins();
    // 4 of 24 pixels are red; the mean counts the transparent ones.
    auto mean = rgba(send(square, dominantColor));
    EXPECT_NEAR(mean[0], 4.0 / 24, 1e-6);
    // The alpha is 1 although 20 of the 24 pixels are transparent: the mean colour is reported as
    // opaque.
    EXPECT_EQ(mean[3], 1);
    EXPECT_EQ(rgba(send(square, pixelColorAt, 1, 1)), (std::array<double, 4>{1, 0, 0, 1}));
    // The point (10, 10) lies outside the 6 x 4 image, so the answer is nil even though a key is
    // given.
    EXPECT_EQ(send(square, colorAtPixel, CGPointMake(10, 10), NSString::from("outside").get()), nullptr);
    // The insets are in the order top, left, bottom, right; only the right one is 3.
    EXPECT_EQ(send(square, transparencyInsets, false), UIEdgeInsetsMake(1, 1, 1, 3));
    // Trimming leaves 6 - 1 - 3 = 2 by 4 - 1 - 1 = 2. Requiring full opacity gives the same size,
    // since the square is fully opaque.
    EXPECT_EQ(send(send(square, trimmed), sdk::size), CGSizeMake(2, 2));
    EXPECT_EQ(send(send(square, trimmedRequiringFullOpacity, true), sdk::size), CGSizeMake(2, 2));
    // Height 8 is twice the original 4, so the width follows to 12; the next message instead takes
    // both sides as given and turns 6 x 4 into 3 x 3.
    EXPECT_EQ(send(send(square, imageScaledToHeight, 8.0f), sdk::size), CGSizeMake(12, 8));
    EXPECT_EQ(send(send(square, imageScaledToSize, CGSizeMake(3, 3)), sdk::size), CGSizeMake(3, 3));
    Ref<UIColor> clear = send(color, sdk::colorWithRedGreenBlueAlpha, 0.0, 0.0, 0.0, 0.0);
    Ref<UIImage> blurred = send(square, blurredImage, clear.get(), 1.0, 1.0, 0.0, 1.0);
    ASSERT_NE(blurred, nullptr);
    // The blur does not grow the picture: the result keeps the source's size.
    EXPECT_EQ(send(blurred, sdk::size), CGSizeMake(6, 4));

    Class* font = UIFont::staticClass();
    EXPECT_TRUE(send(font, fullFontCollectionSupport));
    // With no file at that path, registration answers false, while the two messages that return
    // objects answer nil.
    EXPECT_FALSE(send(font, registerFromURL, NSString::from("/Library/Fonts/None.ttf").get()));
    EXPECT_EQ(send(font, registerFontFromURL, NSString::from("/Library/Fonts/None.ttf").get()), nullptr);
    EXPECT_EQ(send(font, customFontWithURL, NSString::from("/Library/Fonts/None.TTF").get(), 12.0), nullptr);
}

} // namespace
