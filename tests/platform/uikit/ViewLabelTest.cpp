/*
 * Drives a UILabel through the messages it answers and checks its defaults, its text, its sizes
 * and its pixels. Most tests start from a small helper that builds a label with text and a system
 * font, then change one property at a time, so later expectations depend on the setters sent
 * before them. Sizes are compared with the attributed text's own measurement rather than with
 * fixed numbers. The last test draws into an image context and counts the pixels that carry ink.
 */
#include "foundation/NSString.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIKitMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using objc::Ref;
using objc::send;

namespace {

// The default of 20 points matters to callers: the shrinking checks below expect sizes worked out
// from it.
Ref<UILabel> labelWith(const char* text, double pointSize = 20) {
    Ref<UILabel> label = UIView::create<UILabel>();
    send(label, sdk::setText, NSString::from(text).get());
    send(label, sdk::setFont, UIFont::systemFont(pointSize).get());
    return label;
}

} // namespace

TEST(ViewLabel, StartsWithThePlatformDefaults) {
    Ref<UILabel> label = UIView::create<UILabel>();
    EXPECT_EQ(send(label, sdk::numberOfLines), 1);
    EXPECT_EQ(send(label, sdk::lineBreakMode), long(NSLineBreakByTruncatingTail));
    EXPECT_EQ(send(label, sdk::textAlignment), long(NSTextAlignmentNatural));
    EXPECT_EQ(send(label, sdk::shadowColor), nullptr);
    EXPECT_EQ(send(label, sdk::shadowOffset), CGSizeMake(0, -1));
    EXPECT_FALSE(send(label, sdk::adjustsFontSizeToFitWidth));
    Ref<UIFont> font = send(label, sdk::font);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 17);
    EXPECT_EQ(send(label, sdk::text), nullptr);
    EXPECT_EQ(send(label, sdk::attributedText), nullptr);
    // Without text the fitted size is zero in both directions; the default font alone does not
    // give the label a line's height.
    EXPECT_EQ(send(label, sdk::sizeThatFits, CGSizeMake(100, 100)), CGSizeZero);
    // What hosts and the dump read by name.
    send(label, sdk::setText, NSString::from("by name").get());
    EXPECT_EQ(stringText(objc::object_getIvarObject(label, "_text")), "by name");
    EXPECT_EQ(objc::object_getIvarObject(label, "_font"), send(label, sdk::font));
}

TEST(ViewLabel, PlainAndAttributedTextMirrorEachOther) {
    Ref<UILabel> label = labelWith("Battery");
    Ref<UIColor> red = UIColor::rgb(1, 0, 0, 1);
    send(label, sdk::setTextColor, red.get());
    Ref<NSAttributedString> attributed = send(label, sdk::attributedText);
    ASSERT_TRUE(attributed);
    EXPECT_EQ(attributed->utf8(), "Battery");
    Ref<NSDictionary> attributes = attributed->attributesAt(0);
    // This compares pointers, so the attributes must hold the very colour object that was set, not
    // an equal one.
    EXPECT_EQ(attributes->get(NSForegroundColorAttributeName.c_str()), red.get());
    EXPECT_EQ(attributes->get(NSFontAttributeName.c_str()), send(label, sdk::font).get());

    send(label, sdk::setAttributedText, NSAttributedString::with(NSString::from("42%").get()).get());
    EXPECT_EQ(stringText(send(label, sdk::text)), "42%");
    // A font set afterwards covers the whole attributed text.
    Ref<UIFont> small = UIFont::systemFont(9);
    send(label, sdk::setFont, small.get());
    // Index 2 is the "%", the last character of "42%", so a font applied only to the start would
    // fail here.
    EXPECT_EQ(send(label, sdk::attributedText)->attributesAt(2)->get(NSFontAttributeName.c_str()), small.get());
}

TEST(ViewLabel, SizesAreTheTextLayersMeasurementsRoundedUp) {
    Ref<UILabel> label = labelWith("Quick brown fox jumps");
    const double unbounded = std::numeric_limits<double>::infinity();
    CGRect measured = send(label, sdk::attributedText)->boundingRect({unbounded, unbounded}, NSStringDrawingUsesLineFragmentOrigin);
    CGSize oneLine = send(label, sdk::sizeThatFits, CGSizeMake(50, 50));
    // One line is never wrapped, whatever width is offered.
    EXPECT_EQ(oneLine, CGSizeMake(std::ceil(measured.size.width), std::ceil(measured.size.height)));
    EXPECT_EQ(send(label, sdk::intrinsicContentSize), oneLine);
    send(label, sdk::sizeToFit);
    EXPECT_EQ(send(label, sdk::bounds).size, oneLine);

    // Zero lifts the line limit, which lets the width offered next cause wrapping.
    send(label, sdk::setNumberOfLines, 0L);
    CGSize wrapped = send(label, sdk::sizeThatFits, CGSizeMake(oneLine.width / 2, 1000));
    EXPECT_LE(wrapped.width, oneLine.width / 2 + 1);
    // Rounding up adds less than 1 to a line's height, so two lines may fall short of twice the
    // rounded height by up to 2.
    EXPECT_GE(wrapped.height, 2 * oneLine.height - 2);
    send(label, sdk::setNumberOfLines, 1L);
    send(label, sdk::setAdjustsFontSizeToFitWidth, true);
    send(label, sdk::setMinimumScaleFactor, 0.5);
    // Half the width needs about half the size; a tenth is held at the minimum.
    double half = label->fittingPointSize(oneLine.width / 2);
    EXPECT_LT(half, 12);
    EXPECT_GT(half, 8);
    // A tenth of the width would need about 2 points, but the floor is 20 * 0.5 = 10.
    EXPECT_EQ(label->fittingPointSize(oneLine.width / 10), 10);
    // Spare width never enlarges the text beyond its own 20 points.
    EXPECT_EQ(label->fittingPointSize(oneLine.width * 2), 20);
}

TEST(ViewLabel, TheDrawnTextStaysInsideItsMeasuredBox) {
    Ref<UILabel> label = labelWith("Hg 42%", 24);
    send(label, sdk::sizeToFit);
    CGSize size = send(label, sdk::bounds).size;
    const double margin = 10;
    // The margin leaves room for stray ink to land and be counted. Scale 1 makes one pixel per
    // point, and a non-opaque context starts transparent, so any alpha comes from the text.
    UIGraphicsBeginImageContextWithOptions({size.width + 2 * margin, size.height + 2 * margin}, false, 1);
    send(label, sdk::drawTextInRect, CGRectMake(margin, margin, size.width, size.height));
    Ref<UIImage> image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(image);
    CGImage* bitmap = image->cgImage();
    int inside = 0, outside = 0;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            uint8_t alpha = bitmap->data()[y * bitmap->bytesPerRow() + x * 4 + CGImage::kAlpha];
            if (!alpha) continue;
            // One pixel of slack on each side allows for soft glyph edges: with a margin of 10,
            // columns from 9 on count as inside.
            bool within = x >= margin - 1 && x < margin + size.width + 1 && y >= margin - 1 && y < margin + size.height + 1;
            (within ? inside : outside) += 1;
        }
    // Without this, a label that drew nothing would pass the check for ink outside.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}
