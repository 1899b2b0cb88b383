/*
 * Measures and draws attributed strings and checks that the two agree. Text is first measured
 * against a width, then drawn into a bitmap, and the painted pixels are compared with the measured
 * box or with the baseline found by the layout. Other tests cover wrapping modes, attachments, the
 * splitting and merging of attribute runs, and font lookup. Comparisons of ink use tolerances or
 * one-sided limits, because glyphs do not fill their typographic boxes.
 */
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "uikit/NSAttributedString.h"
#include "uikit/UIColor.h"
#include "uikit/UIFont.h"
#include "uikit/UIGraphics.h"
#include "text/TextLayout.h"
#include "uikit/UIGraphicsMessages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using objc::Ref;
using objc::send;

// Builds the attributes the tests share. In the calls below alignment 1 is centred and 2 is right,
// while line break mode 2 clips and 4 truncates. A null colour adds no entry at all, and drawing
// then still paints visible text.
Ref<NSDictionary> attributes(UIFont* font, long alignment = 4, long lineBreakMode = 0, UIColor* color = nullptr) {
    auto style = objc::make<NSMutableParagraphStyle>();
    style->setAlignment(alignment);
    style->setLineBreakMode(lineBreakMode);
    NSDictionary::Entries entries{{NSFontAttributeName.c_str(), Ref<objc::Object>(font)},
                                  {NSParagraphStyleAttributeName.c_str(), Ref<objc::Object>(style)}};
    if (color) entries.emplace(NSForegroundColorAttributeName.c_str(), Ref<objc::Object>(color));
    return NSDictionary::with(std::move(entries));
}

// The box, in points, of every pixel that received paint.
CGRect paintedExtent(UIImage* image) {
    const CGImage* bitmap = image->cgImage();
    // The extent starts inside out, with the minima at the bitmap's size and the maxima at -1, so
    // the first painted pixel sets all four. A maxX that is still -1 means nothing was painted.
    int minX = bitmap->width(), minY = bitmap->height(), maxX = -1, maxY = -1;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x)
            if (bitmap->pixel(x, y).alpha > 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) return CGRectNull;
    double s = image->scale();
    // The maxima are the last painted pixels, so 1 is added to reach their far edge. Painted
    // columns 4 to 9 at scale 2 give x = 2 and a width of (9 + 1 - 4) / 2 = 3 points.
    return CGRectMake(minX / s, minY / s, (maxX + 1 - minX) / s, (maxY + 1 - minY) / s);
}

struct FitCase {
    // Printed with a failing check to tell which row it came from.
    const char* name;
    const char* text;
    double width;  // the measuring constraint
    long alignment;
    long lineBreakMode;
};

TEST(GraphicsText, TextDrawnIntoItsMeasuredBoxStaysInsideIt) {
    const FitCase cases[] = {
        {"one line", "Hello, world", 1000, 0, 0},
        // Typographic boxes, as the platform measures them: a glyph whose ink
        // overhangs its advance (a j starting a line) may cross them.
        {"wrapped words", "The quick brown fox leaps over the lazy dog", 120, 0, 0},
        {"centred lines", "Tuesday\nthe 14th of March", 1000, 1, 2},
        {"right aligned wrap", "one two three four five six", 90, 2, 0},
    };
    auto font = UIFont::systemFont(20, UIFontWeightThin);
    for (const auto& c : cases) {
        auto string = NSAttributedString::with(NSString::from(c.text), attributes(font, c.alignment, c.lineBreakMode));
        // The height of 1e9 is in effect no limit, so only the width can make the text wrap.
        CGRect measured = send(string, sdk::boundingRectWithSizeOptionsContext, CGSize{c.width, 1e9},
                               NSStringDrawingUsesLineFragmentOrigin, static_cast<objc::id>(nullptr));
        EXPECT_EQ(measured.origin, CGPointZero) << c.name;
        EXPECT_LE(measured.size.width, c.width) << c.name;
        // The box is moved 10 points in and the context is 20 larger than the box, which leaves a
        // margin on all sides. Ink that leaves the box then lands in the margin and is found,
        // where a tight bitmap would cut it off unseen. Rounding to whole points only enlarges the
        // box: 10 to 97.3 becomes 10 to 98.
        CGRect box = CGRectIntegral(CGRectOffset(measured, 10, 10));
        UIGraphicsBeginImageContextWithOptions({box.size.width + 20, box.size.height + 20}, false, 2);
        send(string, sdk::drawInRect, box);
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        CGRect painted = paintedExtent(image);
        // Has to come before the edge checks, as a null rectangle has no meaningful edges to
        // compare.
        ASSERT_FALSE(CGRectIsNull(painted)) << c.name;
        EXPECT_GE(CGRectGetMinX(painted), CGRectGetMinX(box)) << c.name;
        EXPECT_GE(CGRectGetMinY(painted), CGRectGetMinY(box)) << c.name;
        EXPECT_LE(CGRectGetMaxX(painted), CGRectGetMaxX(box)) << c.name;
        EXPECT_LE(CGRectGetMaxY(painted), CGRectGetMaxY(box)) << c.name;
        // The box is the text's, not a loose bound.
        EXPECT_GT(painted.size.width, measured.size.width * 0.8) << c.name;
        // Looser than the width's limit, because a line's height includes room above and below
        // that the letters of a given text may not use.
        EXPECT_GT(painted.size.height, measured.size.height * 0.5) << c.name;
    }
}

TEST(GraphicsText, WrappingLineBreaksAndAlignment) {
    auto font = UIFont::systemFont(20);
    // Answers only the size, calling boundingRect directly instead of by message. The font is
    // fixed, so results can be compared with one another.
    auto measure = [&](const char* text, double width, long alignment, long mode) {
        auto string = NSAttributedString::with(NSString::from(text), attributes(font, alignment, mode));
        return string->boundingRect({width, 1e9}, NSStringDrawingUsesLineFragmentOrigin).size;
    };
    CGSize one = measure("Word", 1000, 0, 0);
    CGSize two = measure("Word\nWord", 1000, 0, 0);
    EXPECT_NEAR(two.height, 2 * one.height, 0.5);
    EXPECT_NEAR(two.width, one.width, 0.01);
    // One and a half words of width hold one word but not two, so three words take three lines.
    CGSize wrapped = measure("Word Word Word", one.width * 1.5, 0, 0);
    EXPECT_NEAR(wrapped.height, 3 * one.height, 0.5);
    CGSize clipped = measure("Word Word Word", one.width * 1.5, 0, 2);  // clipping does not wrap
    EXPECT_NEAR(clipped.height, one.height, 0.01);
    // Truncation also stays on one line, but here the width is checked as well: the shortened text
    // has to fit the constraint.
    CGSize truncated = measure("Word Word Word", one.width * 1.5, 0, 4);
    EXPECT_LE(truncated.width, one.width * 1.5);
    EXPECT_NEAR(truncated.height, one.height, 0.01);

    // A centred word drawn in a wide box sits in its middle.
    auto string = NSAttributedString::with(NSString::from("Word"), attributes(font, 1, 0, UIColor::white(0, 1)));
    UIGraphicsBeginImageContextWithOptions({200, 40}, false, 1);
    string->drawInRect(CGRectMake(0, 0, 200, 40));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // The layout centres the word's advance, not its ink. The blank space beside the first and
    // last letters may differ, which the tolerance allows for.
    EXPECT_NEAR(CGRectGetMidX(paintedExtent(image)), 100, 1.5);
}

TEST(GraphicsText, AttachmentSitsOnTheBaselineWithItsBounds) {
    auto red = CGImage::createBlank(10, 10);
    std::vector<uint8_t> bytes = red->pixels();
    // Sets red and alpha to full and leaves green and blue as they were in the blank bitmap, so
    // the square can be told from the text by colour.
    for (size_t i = 0; i < bytes.size(); i += 4) bytes[i + CGImage::kRed] = bytes[i + CGImage::kAlpha] = 255;
    auto attachment = NSTextAttachment::withImage(UIImage::withCGImage(CGImage::create(10, 10, bytes, 40)));
    EXPECT_EQ(attachment->effectiveBounds(), CGRectMake(0, 0, 10, 10));  // zero bounds: the image's size
    attachment->setBounds(CGRectMake(0, -4, 10, 10));                   // 4 points below the baseline

    auto line = NSMutableAttributedString::with(NSString::from("A -icon"), attributes(UIFont::systemFont(20)));
    // Characters 2 to 6 are the five of "-icon". One attachment character takes their place, so
    // the length falls from 7 to 3 and the attachment is found at index 2.
    line->replaceCharacters(NSMakeRange(2, 5), NSAttributedString::withAttachment(attachment));
    EXPECT_EQ(line->length(), 3u);
    EXPECT_TRUE(line->attributesAt(2)->get(NSAttachmentAttributeName.c_str()));

    CGSize size = line->boundingRect({1000, 1000}, NSStringDrawingUsesLineFragmentOrigin).size;
    // Lays the same string out again only to learn where the baseline is. The drawing below starts
    // at y = 0 with scale 1, so this distance can be compared directly with pixel rows.
    text::TextLayout layout(line->styled(), 1000, 1000, true);
    double baseline = layout.firstBaseline();
    UIGraphicsBeginImageContextWithOptions({std::ceil(size.width), std::ceil(size.height)}, false, 1);
    line->drawInRect(CGRectMake(0, 0, std::ceil(size.width), std::ceil(size.height)));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // The red square's rows: from 6 above the baseline to 4 below it.
    int top = -1, bottom = -1;
    for (int y = 0; y < image->cgImage()->height(); ++y)
        for (int x = 0; x < image->cgImage()->width(); ++x) {
            auto p = image->cgImage()->pixel(x, y);
            // Accepts only full, opaque red. Rows that the square covers in part, when the
            // baseline falls between pixels, are left out, hence the tolerance of 1 below.
            if (p.red == 255 && p.alpha == 255 && p.green == 0) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
    ASSERT_GE(top, 0);
    // The square is 10 high and starts 4 below the baseline, so its top lies 10 - 4 = 6 above it.
    EXPECT_NEAR(top, baseline - 6, 1);
    // bottom is the last red row itself, and adding 1 gives its lower edge.
    EXPECT_NEAR(bottom + 1, baseline + 4, 1);
}

TEST(GraphicsText, MutableRunsSplitAndMerge) {
    auto string = NSMutableAttributedString::with(NSString::from("hello world"), nullptr);
    auto red = UIColor::rgb(1, 0, 0, 1);
    // Colouring characters 2 to 4 cuts the single run into three: 0 to 1, 2 to 4 and 5 to 10.
    string->addAttribute(NSForegroundColorAttributeName, red, NSMakeRange(2, 3));
    ASSERT_EQ(string->runs().size(), 3u);
    NSRange effective;
    // Asking at index 3, in the middle of the run, must report the range of the whole run and not
    // only the part from 3 on.
    EXPECT_EQ(string->attributesAt(3, &effective)->get(NSForegroundColorAttributeName.c_str()), red.get());
    EXPECT_EQ(effective, NSMakeRange(2, 3));
    // The range covers runs with and without the colour. Once it is gone the three have equal
    // attributes and must join into one.
    string->removeAttribute(NSForegroundColorAttributeName, NSMakeRange(0, 11));
    EXPECT_EQ(string->runs().size(), 1u);
    string->append(NSAttributedString::with(NSString::from("!"), nullptr));
    EXPECT_EQ(string->utf8(), "hello world!");
    // The range ends at 15 but the string has 12 characters. The death test runs the call in a
    // child process, so the abort does not end the test program.
    EXPECT_DEATH(string->addAttribute(NSForegroundColorAttributeName, red, NSMakeRange(10, 5)), "out of bounds");
}

TEST(GraphicsText, StringMeasuringThroughMessagesAndFontsByName) {
    auto font = send(UIFont::staticClass(), sdk::systemFontOfSizeWeight, 24.0, UIFontWeightThin);
    // Fixes which face the thin system font resolves to, so this test depends on that font being
    // available.
    EXPECT_EQ(send(font, sdk::fontName)->utf8(), "DejaVuSans-ExtraLight");
    EXPECT_LT(send(font, sdk::descender), 0);
    auto dictionary = NSDictionary::with({{NSFontAttributeName.c_str(), Ref<objc::Object>(font)}});
    CGSize size = send(NSString::from("Hg"), sdk::sizeWithAttributes, dictionary.get());
    // The height is that of a whole line, which is more than the font's 24 points.
    EXPECT_GT(size.height, 24);
    EXPECT_GT(size.width, 0);
    CGRect single = send(NSString::from("Hg"), sdk::boundingRectWithSizeOptionsAttributesContext, CGSize{1000, 1000}, 0ul,
                         dictionary.get(), static_cast<objc::id>(nullptr));
    EXPECT_LT(single.origin.y, 0);  // without the line fragment origin the box starts above the baseline

    auto missing = send(UIFont::staticClass(), sdk::fontWithNameSize, NSString::from("NoSuchFont-Regular").get(), 12.0);
    // An unknown name gives null and not a substitute font, so callers have to check the result.
    EXPECT_FALSE(missing);
    auto named = send(UIFont::staticClass(), sdk::fontWithNameSize, NSString::from("DejaVuSerif").get(), 12.0);
    ASSERT_TRUE(named);
    EXPECT_EQ(send(send(named, sdk::fontWithSize, 30.0), sdk::pointSize), 30);
}

} // namespace
