/*
 * Draws the gauge's silhouette and bolt with bezier paths into bitmap contexts and hands back the
 * results, keeping no state between calls. For a mask with a tip, drawBatteryMask takes both
 * rectangles from silhouetteWithTip and the cap's outline from tipPathIn, then fills them in one
 * context. The context each drawing function opens becomes the current one, so it must be closed
 * again before returning.
 */
#include "battery/BatteryDrawing.h"

#include "uikit/UIBezierPath.h"
#include "uikit/UIColor.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"

#include <cmath>

namespace battery {

using objc::Ref;
using objc::send;

namespace {
constexpr CGSize kBoltImageSize{256, 512};
} // namespace

Silhouette silhouetteWithTip(CGRect bounds) {
    // Edges fall on whole points from the origin. Bounds of 100 by 200 at zero give left 32, right
    // 68, a tip 9 high and a gap of 10: the tip is 36 wide, and the body starts at 11 and is 189
    // high, ending at 200.
    double X = bounds.origin.x, Y = bounds.origin.y, W = bounds.size.width, H = bounds.size.height;
    double left = std::floor(W * 0.32422 + 0.5);
    double right = std::floor(W * 0.67969 + 0.5);
    double tipHeight = std::floor(H * 0.04297 + 0.5);
    // Below about 8.83 points this is -1: the body starts at the top edge.
    double gap = std::floor(H * 0.05664 - 0.5);
    return {CGRectMake(X, Y + gap + 1, W, H - 1 - gap), CGRectMake(X + left, Y, right - left, tipHeight)};
}

Ref<UIBezierPath> tipPathIn(CGRect frame) {
    double x = frame.origin.x, y = frame.origin.y, w = frame.size.width, h = frame.size.height;
    Ref<UIBezierPath> path = send(UIBezierPath::staticClass(), sdk::bezierPath);
    send(path, sdk::moveToPoint, CGPointMake(x + 0.5 * w, y));
    // All points of this curve lie on the top edge, so it draws a straight line.
    send(path, sdk::addCurveToPointControlPoint1ControlPoint2, CGPointMake(x + 0.75466 * w, y),
         CGPointMake(x + 0.8913 * w, y), CGPointMake(x + 0.75466 * w, y));
    send(path, sdk::addCurveToPointControlPoint1ControlPoint2, CGPointMake(x + w, y + h),
         CGPointMake(x + 0.87578 * w, y), CGPointMake(x + w, y + 0.57143 * h));
    send(path, sdk::addLineToPoint, CGPointMake(x, y + h));
    send(path, sdk::addCurveToPointControlPoint1ControlPoint2, CGPointMake(x + 0.25466 * w, y),
         CGPointMake(x, y + 0.57143 * h), CGPointMake(x + 0.13043 * w, y));
    send(path, sdk::addLineToPoint, CGPointMake(x + 0.5 * w, y));
    send(path, sdk::closePath);
    return path;
}

BatteryMask drawBatteryMask(CGRect bounds, double cornerRadius, bool withTip) {
    BatteryMask mask;
    // A scale of 0 means the screen's own. The context starts at zero while the shapes keep the
    // origin of `bounds`, so bounds starting elsewhere would be drawn shifted.
    UIGraphicsBeginImageContextWithOptions(bounds.size, false, 0);
    send(send(UIColor::staticClass(), sdk::blackColor), sdk::setFill);
    objc::Class* pathClass = UIBezierPath::staticClass();
    if (!withTip) {
        mask.body = send(pathClass, sdk::bezierPathWithRoundedRectCornerRadius, bounds, cornerRadius);
        send(mask.body, sdk::fill);
    } else {
        Silhouette shape = silhouetteWithTip(bounds);
        mask.body = send(pathClass, sdk::bezierPathWithRoundedRectCornerRadius, shape.body, cornerRadius);
        send(mask.body, sdk::fill);
        mask.tip = tipPathIn(shape.tip);
        send(mask.tip, sdk::fill);
    }
    mask.image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return mask;
}

Ref<UIImage> drawBoltImage(UIColor* color) {
    UIGraphicsBeginImageContextWithOptions(kBoltImageSize, false, 0);
    Ref<UIBezierPath> path = send(UIBezierPath::staticClass(), sdk::bezierPath);
    // The outline stays 5 points inside the image, half the line width of 10, so the stroke just
    // reaches the edges; round joins keep the sharp ends from sticking out further.
    send(path, sdk::moveToPoint, CGPointMake(251, 5));
    for (CGPoint point : {CGPointMake(150.36, 242.79), CGPointMake(251, 242.79), CGPointMake(5, 507),
                          CGPointMake(105.64, 269.21), CGPointMake(5, 269.21), CGPointMake(251, 5)})
        send(path, sdk::addLineToPoint, point);
    send(path, sdk::closePath);
    send(color, sdk::setFill);
    send(path, sdk::fill);
    send(color, sdk::setStroke);
    send(path, sdk::setLineWidth, 10.0);
    send(path, sdk::setLineJoinStyle, long(kCGLineJoinRound));
    send(path, sdk::stroke);
    Ref<UIImage> image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace battery
