/*
 * Drives a label through the messages a host would send it and checks what it answers: its
 * defaults, its text in plain and attributed form, its measured sizes, its shrinking to a width
 * and the pixels it draws. The tests that need text from the start get their label from labelWith.
 * Expected sizes come from the attributed string's own measurement, so no font metrics are written
 * down here. The drawing test then checks that measurement against real pixels, by looking for ink
 * outside the measured box.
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

// The default of 20 points is what the fitting checks count on: a minimum scale of 0.5 then means
// a floor of exactly 10.
Ref<UILabel> labelWith(const char* text, double pointSize = 20) {
    Ref<UILabel> label = UIView::create<UILabel>();
    send(label, msg::setText, NSString::from(text).get());
    send(label, msg::setFont, UIFont::systemFont(pointSize).get());
    return label;
}

} // namespace

TEST(ViewLabel, StartsWithThePlatformDefaults) {
    Ref<UILabel> label = UIView::create<UILabel>();
    EXPECT_EQ(send(label, msg::numberOfLines), 1);
    EXPECT_EQ(send(label, msg::lineBreakMode), long(NSLineBreakByTruncatingTail));
    EXPECT_EQ(send(label, msg::textAlignment), long(NSTextAlignmentNatural));
    EXPECT_EQ(send(label, msg::shadowColor), nullptr);
    EXPECT_EQ(send(label, msg::shadowOffset), CGSizeMake(0, -1));
    EXPECT_FALSE(send(label, msg::adjustsFontSizeToFitWidth));
    Ref<UIFont> font = send(label, msg::font);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 17);
    EXPECT_EQ(send(label, msg::text), nullptr);
    EXPECT_EQ(send(label, msg::attributedText), nullptr);
    // Without text there is nothing to measure, so the answer is zero in both directions, not the
    // height of an empty line.
    EXPECT_EQ(send(label, msg::sizeThatFits, CGSizeMake(100, 100)), CGSizeZero);
    // What hosts and the dump read by name.
    send(label, msg::setText, NSString::from("by name").get());
    // The ivar is looked up by its string name, so renaming _text or _font in the class breaks
    // this test although the code still compiles.
    EXPECT_EQ(stringText(objc::object_getIvarObject(label, "_text")), "by name");
    EXPECT_EQ(objc::object_getIvarObject(label, "_font"), send(label, msg::font));
}

TEST(ViewLabel, PlainAndAttributedTextMirrorEachOther) {
    Ref<UILabel> label = labelWith("Battery");
    Ref<UIColor> red = UIColor::rgb(1, 0, 0, 1);
    // The colour is set after the text and still has to show up in the attributes read next, so
    // the attributed form must reflect later changes to the label.
    send(label, msg::setTextColor, red.get());
    Ref<NSAttributedString> attributed = send(label, msg::attributedText);
    ASSERT_TRUE(attributed);
    EXPECT_EQ(attributed->utf8(), "Battery");
    Ref<NSDictionary> attributes = attributed->attributesAt(0);
    EXPECT_EQ(attributes->get(NSForegroundColorAttributeName.c_str()), red.get());
    EXPECT_EQ(attributes->get(NSFontAttributeName.c_str()), send(label, msg::font).get());

    send(label, msg::setAttributedText, NSAttributedString::with(NSString::from("42%").get()).get());
    EXPECT_EQ(stringText(send(label, msg::text)), "42%");
    // A font set afterwards covers the whole attributed text.
    Ref<UIFont> small = UIFont::systemFont(9);
    send(label, msg::setFont, small.get());
    // Index 2 is the "%" of "42%", the last character, which shows that the font reaches the end
    // of the text and not just its first run.
    EXPECT_EQ(send(label, msg::attributedText)->attributesAt(2)->get(NSFontAttributeName.c_str()), small.get());
}

TEST(ViewLabel, SizesAreTheTextLayersMeasurementsRoundedUp) {
    Ref<UILabel> label = labelWith("Quick brown fox jumps");
    const double unbounded = std::numeric_limits<double>::infinity();
    // With no limit in either direction the text cannot wrap. The result may be fractional, and
    // rounding it up gives the size the label has to report.
    CGRect measured = send(label, msg::attributedText)->boundingRect({unbounded, unbounded}, NSStringDrawingUsesLineFragmentOrigin);
    CGSize oneLine = send(label, msg::sizeThatFits, CGSizeMake(50, 50));
    // One line is never wrapped, whatever width is offered.
    EXPECT_EQ(oneLine, CGSizeMake(std::ceil(measured.size.width), std::ceil(measured.size.height)));
    EXPECT_EQ(send(label, msg::intrinsicContentSize), oneLine);
    send(label, msg::sizeToFit);
    EXPECT_EQ(send(label, msg::bounds).size, oneLine);

    send(label, msg::setNumberOfLines, 0L);
    CGSize wrapped = send(label, msg::sizeThatFits, CGSizeMake(oneLine.width / 2, 1000));
    // The label rounds its width up to a whole point, so it may pass the offered width by less
    // than one point.
    EXPECT_LE(wrapped.width, oneLine.width / 2 + 1);
    // Half the width forces at least two lines. oneLine.height was already rounded up, so doubling
    // it can count almost two points too many, and the 2 takes that back.
    EXPECT_GE(wrapped.height, 2 * oneLine.height - 2);
    send(label, msg::setNumberOfLines, 1L);
    send(label, msg::setAdjustsFontSizeToFitWidth, true);
    // The minimum is a factor of the font's own size: 20 * 0.5 = 10 points.
    send(label, msg::setMinimumScaleFactor, 0.5);
    // Half the width needs about half the size; a tenth is held at the minimum.
    double half = label->fittingPointSize(oneLine.width / 2);
    EXPECT_LT(half, 12);
    EXPECT_GT(half, 8);
    // A tenth of the width would need about 2 points, which is below the floor, so the answer is
    // exactly 10.
    EXPECT_EQ(label->fittingPointSize(oneLine.width / 10), 10);
    // Spare room does not enlarge the text: at twice the width it keeps its 20 points.
    EXPECT_EQ(label->fittingPointSize(oneLine.width * 2), 20);
}

TEST(ViewLabel, TheDrawnTextStaysInsideItsMeasuredBox) {
    Ref<UILabel> label = labelWith("Hg 42%", 24);
    send(label, msg::sizeToFit);
    CGSize size = send(label, msg::bounds).size;
    const double margin = 10;
    // Scale 1 makes one pixel equal one point, so pixel positions compare directly with the
    // label's size. The context is not opaque, so untouched pixels keep alpha 0, and the margin
    // leaves room for stray ink to be seen.
    UIGraphicsBeginImageContextWithOptions({size.width + 2 * margin, size.height + 2 * margin}, false, 1);
    send(label, msg::drawTextInRect, CGRectMake(margin, margin, size.width, size.height));
    Ref<UIImage> image = UIGraphicsGetImageFromCurrentImageContext();
    // The context is closed before the image is asserted, so a failure there does not leave it on
    // the stack for later tests.
    UIGraphicsEndImageContext();
    ASSERT_TRUE(image);
    CGImage* bitmap = image->cgImage();
    int inside = 0, outside = 0;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            // Rows are stepped by bytesPerRow, not by width * 4, because a row may be padded.
            // Within a row a pixel takes four bytes.
            uint8_t alpha = bitmap->data()[y * bitmap->bytesPerRow() + x * 4 + CGImage::kAlpha];
            if (!alpha) continue;
            // One pixel of tolerance on each side allows for smoothed glyph edges. With the margin
            // of 10, x = 9 still counts as inside and x = 8 does not.
            bool within = x >= margin - 1 && x < margin + size.width + 1 && y >= margin - 1 && y < margin + size.height + 1;
            (within ? inside : outside) += 1;
        }
    // An empty picture would have nothing outside either, so some ink inside is required as well.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}
