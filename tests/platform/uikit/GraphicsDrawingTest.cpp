/*
 * Draws paths and rectangles into bitmap contexts and checks single pixels of the result. Drawing
 * calls take no context argument; they act on the current one, which is the top of a stack that
 * Begin pushes and End pops. The tests therefore pair each Begin with an End and fetch the image
 * in between. Sample points are chosen well inside or outside a shape, so that soft edges do not
 * decide the outcome.
 */
#include "uikit/UIBezierPath.h"
#include "uikit/UIColor.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"

#include <gtest/gtest.h>

namespace {

using objc::send;

// Draws into a fresh non-opaque image context and answers its bitmap.
template <class Draw>
objc::Ref<UIImage> render(CGSize size, double scale, Draw draw) {
    // The order matters: the image has to be taken while this context is still current, because
    // ending it brings back the one below.
    UIGraphicsBeginImageContextWithOptions(size, false, scale);
    draw();
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// The alpha of the pixel under a point.
int alphaAt(UIImage* image, double x, double y) {
    // Takes points and truncates to the pixel that holds them: at scale 2, (38.5, 18.5) is pixel
    // (77, 37) and (20, 0.25) is pixel (40, 0). The point must lie inside the image.
    return image->cgImage()->pixel(static_cast<int>(x * image->scale()), static_cast<int>(y * image->scale())).alpha;
}

TEST(GraphicsDrawing, RoundedRectangleFillsInsideAndLeavesItsCornersClear) {
    auto image = render({40, 20}, 2, [] {
        send(UIColor::rgb(1, 0, 0, 1), sdk::setFill);
        // The radius is half the height, so both ends are half circles. The top left arc is
        // centred on (10, 10); the point (1.5, 1.5) is about 12 away from that and so outside the
        // radius of 10.
        send(send(UIBezierPath::staticClass(), sdk::bezierPathWithRoundedRectCornerRadius, CGRectMake(0, 0, 40, 20), 10.0),
             sdk::fill);
    });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->cgImage()->width(), 80);
    EXPECT_EQ(image->cgImage()->pixel(40, 20), (CGImage::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(alphaAt(image, 0.5, 10), 255);  // the middle of the round left side
    EXPECT_EQ(alphaAt(image, 1.5, 1.5), 0);   // outside the corner's arc
    EXPECT_EQ(alphaAt(image, 38.5, 18.5), 0);
    EXPECT_EQ(alphaAt(image, 20, 0.25), 255);  // the straight top edge is full
}

TEST(GraphicsDrawing, CurvedPathFillsTheQuarterDiscItBounds) {
    auto image = render({20, 20}, 1, [] {
        auto path = send(UIBezierPath::staticClass(), sdk::bezierPath);
        send(path, sdk::moveToPoint, CGPoint{0, 0});
        send(path, sdk::addLineToPoint, CGPoint{20, 0});
        // The end point comes first, then the two control points. The curve runs from (20, 0) to
        // (0, 20) and comes close to a circle of radius 20 around the origin: (12, 12) is about 17
        // away and inside, (17, 17) is about 24 away and outside.
        send(path, sdk::addCurveToPointControlPoint1ControlPoint2, CGPoint{0, 20}, CGPoint{20, 11}, CGPoint{11, 20});
        send(path, sdk::closePath);
        send(UIColor::white(0, 1), sdk::setFill);
        send(path, sdk::fill);
    });
    ASSERT_TRUE(image);
    EXPECT_EQ(alphaAt(image, 2, 2), 255);
    EXPECT_EQ(alphaAt(image, 12, 12), 255);  // inside the bulge
    EXPECT_EQ(alphaAt(image, 17, 17), 0);    // beyond it
    EXPECT_EQ(alphaAt(image, 17, 1), 255);
}

TEST(GraphicsDrawing, StrokeUsesTheLineWidthAndTheRoundJoin) {
    auto strokeV = [](long join) {
        return render({40, 40}, 1, [join] {
            auto path = UIBezierPath::make();
            send(path, sdk::moveToPoint, CGPoint{5, 30});
            send(path, sdk::addLineToPoint, CGPoint{20, 5});
            send(path, sdk::addLineToPoint, CGPoint{35, 30});
            send(path, sdk::setLineWidth, 8.0);
            send(path, sdk::setLineJoinStyle, join);
            send(UIColor::white(0, 1), sdk::setStroke);
            send(path, sdk::stroke);
        });
    };
    // The half width is 4 and each leg leans 15 across for 25 down, so the miter's tip lies 4 /
    // (15 / 29.15), about 7.8, above the apex at y = 5, past the top of the image. The round join
    // ends at y = 1, which leaves pixel row 0 clear and row 2 painted.
    auto mitred = strokeV(kCGLineJoinMiter), rounded = strokeV(kCGLineJoinRound);
    // The miter's point reaches above the apex; the round join stops 4
    // points above it.
    EXPECT_EQ(alphaAt(mitred, 20, 0.5), 255);
    EXPECT_EQ(alphaAt(rounded, 20, 0.5), 0);
    EXPECT_EQ(alphaAt(rounded, 20, 2), 255);
    EXPECT_EQ(alphaAt(rounded, 12.5, 17.5), 255);  // on the left leg
    EXPECT_EQ(alphaAt(rounded, 20, 20), 0);        // inside the V
}

TEST(GraphicsDrawing, ImageContextScaleZeroIsTheScreensAndOpaqueDropsAlpha) {
    uikit::setDefaultImageScale(3);
    auto image = render({10, 5}, 0, [] {});
    // Put back before the first assertion, since a failing ASSERT leaves the test at once and
    // would leave the process-wide scale at 3 for later tests.
    uikit::setDefaultImageScale(1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 3);
    EXPECT_EQ(image->cgImage()->width(), 30);
    EXPECT_EQ(image->size(), (CGSize{10, 5}));

    UIGraphicsBeginImageContextWithOptions({4, 4}, true, 1);
    // Half transparent white over the opaque context's black start gives 255 * 0.5 = 127.5 per
    // channel, hence the tolerance of 1 around 128, while alpha stays at 255.
    send(UIColor::white(1, 0.5), sdk::setFill);
    UIRectFill(CGRectMake(0, 0, 2, 2));
    auto opaque = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    EXPECT_EQ(opaque->cgImage()->pixel(3, 3), (CGImage::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(opaque->cgImage()->pixel(0, 0).alpha, 255);
    EXPECT_NEAR(opaque->cgImage()->pixel(0, 0).red, 128, 1);
}

TEST(GraphicsDrawing, InvalidImageContextIsPushedAndPoppedButGivesNoImage) {
    UIGraphicsBeginImageContextWithOptions({4, 4}, false, 1);
    CGContext* outer = UIGraphicsGetCurrentContext();
    // A width of zero gives no bitmap, but the call still takes a place on the stack. Without
    // that, the End below would pop the outer context instead.
    UIGraphicsBeginImageContextWithOptions({0, 10}, false, 1);
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
    UIRectFill(CGRectMake(0, 0, 1, 1));  // drawing into nothing is harmless
    EXPECT_FALSE(UIGraphicsGetImageFromCurrentImageContext());
    UIGraphicsEndImageContext();
    EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
    UIGraphicsEndImageContext();
    EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
}

} // namespace
