// What may reach cairo: the checked conversion to whole pixels, and a
// context drawing nothing for a shape beyond reach while the rest of its
// drawing goes on.

#include "objc/Log.h"
#include "quartz/CGContext.h"
#include "quartz/DeviceReach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The limits apply to the value after truncation, so what is accepted lies strictly between
// -2147483649 and 2147483648. 2147483647.99 still becomes the int maximum, while 2147483648.0 is
// refused. The lowest int is written as -2147483647 - 1 because 2147483648 on its own does not fit
// an int.
TEST(DeviceReach, CheckedIntTruncatesWhatAnIntHoldsAndRefusesTheRest) {
    const struct {
        double value;
        std::optional<int> expected;
    } cases[] = {
        {0, 0},
        {1.9, 1},
        {-1.9, -1},
        {2147483647.0, 2147483647},
        {2147483647.99, 2147483647},
        {2147483648.0, std::nullopt},
        {-2147483648.0, -2147483647 - 1},
        {-2147483648.99, -2147483647 - 1},
        {-2147483649.0, std::nullopt},
        {1e40, std::nullopt},
        {kInf, std::nullopt},
        {-kInf, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(quartz::checkedInt(c.value), c.expected) << c.value;
}

TEST(DeviceReach, PointsRectanglesAndPensAreMeasuredInDeviceSpace) {
    cairo_matrix_t scale2;
    cairo_matrix_init_scale(&scale2, 2, 2);
    // At scale 2 this coordinate lands exactly on the limit, which is still accepted. One unit
    // more lands two beyond it and is refused.
    const double half = quartz::kDeviceReach / 2;
    EXPECT_TRUE(quartz::withinReach(scale2, CGPoint{half, -half}));
    EXPECT_FALSE(quartz::withinReach(scale2, CGPoint{half + 1, 0}));
    EXPECT_FALSE(quartz::withinReach(scale2, CGPoint{0, std::nan("")}));
    EXPECT_TRUE(quartz::withinReach(scale2, CGRectMake(-half, -half, 2 * half, 2 * half)));
    EXPECT_FALSE(quartz::withinReach(scale2, CGRectMake(0, 0, 10, kInf)));
    // A pen is as wide as the direction the matrix stretches most.
    cairo_matrix_t squash;
    cairo_matrix_init_scale(&squash, 1e-3, 1e6);
    // The vertical stretch of 1e6 makes a pen of 4 into 4e6 and one of 5 into 5e6, and the limit
    // lies between them. Judged by the horizontal stretch of 1e-3, both would pass.
    EXPECT_TRUE(quartz::penWithinReach(squash, 4));
    EXPECT_FALSE(quartz::penWithinReach(squash, 5));
    EXPECT_FALSE(quartz::penWithinReach(scale2, std::nan("")));
    // Glyph size has a limit of its own, also compared after scaling and also inclusive.
    EXPECT_TRUE(quartz::glyphsWithinReach(scale2, quartz::kLargestGlyph / 2));
    EXPECT_FALSE(quartz::glyphsWithinReach(scale2, quartz::kLargestGlyph / 2 + 1));
}

TEST(DeviceReach, CropOfARectangleThatIsNoNumberCutsNothing) {
    objc::Ref<CGImage> image = CGImage::createBlank(4, 4);
    // A crop may give no image, so the width is looked at only when there is one. The infinite
    // rectangle starts at column 1 of 4, which leaves 3 columns up to the edge.
    for (CGRect rect : {CGRectMake(std::nan(""), 0, 2, 2), CGRectMake(0, 0, std::nan(""), 2), CGRectMake(1, 1, kInf, kInf)}) {
        objc::Ref<CGImage> cut = image->cropped(rect);
        if (cut) {
            EXPECT_EQ(cut->width(), 3);  // an infinite rectangle cuts to the image's edge
        }
    }
    EXPECT_FALSE(image->cropped(CGRectMake(std::nan(""), 0, 2, 2)));
    // The crop covers 0.5 to 2.5 and is widened outward to whole pixels, 0 to 3, so it is 3 wide
    // and not 2.
    EXPECT_EQ(image->cropped(CGRectMake(0.5, 0, 2, 2))->width(), 3);
}

// A 10 x 10 point context at scale 2, y down.
class ReachContext : public ::testing::Test {
protected:
    void SetUp() override { context = CGContext::createImageContext({10, 10}, 2, false); }
    // Takes pixel positions, not points: at scale 2, pixel (8, 8) lies at point (4, 4). A new
    // image is made on each call, so it shows the drawing done so far.
    uint8_t alphaAt(int x, int y) { return context->makeImage()->pixel(x, y).alpha; }
    objc::Ref<CGContext> context;
};

TEST_F(ReachContext, PathWithOnePointBeyondReachFillsNothingAndTheNextPathFills) {
    CGContext* c = context.get();
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    // Covers large finite values of both signs as well as infinity and NaN, which needs its own
    // case because ordinary range comparisons with it are false.
    for (double far : {1e17, -1e18, kInf, std::nan("")}) {
        CGContextBeginPath(c);
        CGContextAddRect(c, CGRectMake(0, 0, 5, 5));  // within reach, but part of the refused path
        CGContextMoveToPoint(c, 5, 5);
        CGContextAddLineToPoint(c, far, 5);
        CGContextAddLineToPoint(c, 5, 10);
        CGContextFillPath(c);
        EXPECT_EQ(alphaAt(2, 2), 0) << far;
        // One bad point refuses the whole path and counts once, however many points the path has.
        // Taking the count also resets it, which is why the next round expects 1 again and not 2.
        EXPECT_EQ(context->takeRefusals(), 1) << far;
    }
    // No BeginPath is needed, since the fill before it used up the current path and the refusal
    // that went with it.
    CGContextAddRect(c, CGRectMake(0, 0, 5, 5));
    CGContextFillPath(c);
    EXPECT_EQ(alphaAt(2, 2), 255);
    EXPECT_EQ(context->takeRefusals(), 0);
}

TEST_F(ReachContext, RefusedClipHidesEverythingAndAPenTooWideStrokesNothing) {
    CGContext* c = context.get();
    CGContextSetRGBStrokeColor(c, 0, 0, 1, 1);
    CGContextSetLineWidth(c, 1e17);
    // Pixel (8, 8) is the middle of this rectangle, a spot that a pen this wide would cover if it
    // were drawn.
    CGContextStrokeRect(c, CGRectMake(2, 2, 4, 4));
    EXPECT_EQ(alphaAt(8, 8), 0);
    EXPECT_EQ(context->takeRefusals(), 1);

    CGContextSaveGState(c);
    // A refused clip must hide everything. If it were merely skipped, the fill below would paint
    // the whole context. That fill adds no refusal of its own, so the count stays at 1, and the
    // restore lifts the clip for the drawing that follows.
    CGContextClipToRect(c, CGRectMake(0, 0, 1e40, 10));
    CGContextFillRect(c, CGRectMake(0, 0, 10, 10));
    CGContextRestoreGState(c);
    EXPECT_EQ(alphaAt(8, 8), 0);
    EXPECT_EQ(context->takeRefusals(), 1);

    // The null rectangle is no shape at all: nothing to refuse.
    CGContextFillRect(c, CGRectNull);
    EXPECT_EQ(context->takeRefusals(), 0);
    // An image stretched beyond reach is not drawn either.
    CGContextDrawImage(c, CGRectMake(0, 0, 1e17, 1e17), CGImage::create(1, 1, {255, 255, 255, 255}, 4));
    EXPECT_EQ(alphaAt(8, 8), 0);
    EXPECT_EQ(context->takeRefusals(), 1);
}

TEST_F(ReachContext, RefusalsNobodyTookAreLoggedWhenTheContextGoes) {
    std::vector<std::string> lines;
    // The sink writes to the local vector, so the previous sink has to be put back before lines
    // goes out of scope.
    objc::LogSink previous = objc::setLogSink([&](const std::string& line) { lines.push_back(line); });
    CGContextFillEllipseInRect(context.get(), CGRectMake(0, 0, 1e18, 1e18));
    CGContextFillEllipseInRect(context.get(), CGRectMake(0, 0, std::nan(""), 1));
    // Releases the fixture's reference, the only one held here, so the context is destroyed while
    // the test's sink is still in place. The two refusals are reported together in a single line.
    context = nullptr;
    objc::setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("2 shapes lay beyond what a screen can hold"), std::string::npos) << lines[0];
}

} // namespace
