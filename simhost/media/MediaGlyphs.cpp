/*
 * Draws the media pictures at run time with Core Graphics calls. transportGlyph() picks the
 * polygons for a control type and drawPolygons() fills them into a bitmap that becomes a UIImage;
 * artworkPlaceholder() paints an opaque bitmap of its own in the same way. Nothing is cached, so a
 * call draws a new picture, and the result is null when no bitmap context can be made.
 */
#include "simhost/media/MediaGlyphs.h"

#include "simhost/media/MediaMessages.h"

#include "quartz/CGContext.h"
#include "uikit/UIImage.h"

#include <utility>
#include <vector>

namespace media {

namespace {

// Used both for the bitmap and for the finished image, so that the two agree on the size in
// points: a 24 point glyph has 48 pixels a side.
constexpr double kGlyphScale = 2;

using Polygon = std::vector<CGPoint>;

// White polygons on a transparent square of `side` points.
objc::Ref<UIImage> drawPolygons(double side, const std::vector<Polygon>& polygons) {
    objc::Ref<CGContext> context = CGContext::createImageContext({side, side}, kGlyphScale, false);
    if (!context) return nullptr;
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    for (const Polygon& polygon : polygons) {
        CGContextBeginPath(context);
        // front() needs at least one point, so an empty polygon must not be passed in.
        CGContextMoveToPoint(context, polygon.front().x, polygon.front().y);
        for (size_t i = 1; i < polygon.size(); ++i) CGContextAddLineToPoint(context, polygon[i].x, polygon[i].y);
        CGContextClosePath(context);
        CGContextFillPath(context);
    }
    return UIImage::withCGImage(context->makeImage().get(), kGlyphScale);
}

// The three shapes run from y 4 to y 20, which centres them on 12 in the 24 point square.
Polygon bar(double x, double width) { return {{x, 4}, {x + width, 4}, {x + width, 20}, {x, 20}}; }
Polygon rightTriangle(double x, double width) { return {{x, 4}, {x + width, 12}, {x, 20}}; }
Polygon leftTriangle(double x, double width) { return {{x + width, 4}, {x, 12}, {x + width, 20}}; }

} // namespace

objc::Ref<UIImage> transportGlyph(long type, bool playing) {
    switch (type) {
    // The triangles cover x 5.5 to 13.5 and 13 to 21, overlapping by half a point so that no gap
    // shows between them; the next glyph mirrors this.
    case kTransportPrevious: return drawPolygons(24, {bar(3, 2.5), leftTriangle(5.5, 8), leftTriangle(13, 8)});
    case kTransportNext: return drawPolygons(24, {rightTriangle(3, 8), rightTriangle(10.5, 8), bar(18.5, 2.5)});
    case kTransportPlayPause:
        if (playing) return drawPolygons(24, {bar(6, 4), bar(14, 4)});
        return drawPolygons(24, {rightTriangle(7, 12)});
    default: return nullptr;
    }
}

objc::Ref<UIImage> artworkPlaceholder() {
    constexpr double side = 120;
    objc::Ref<CGContext> context = CGContext::createImageContext({side, side}, kGlyphScale, true);
    if (!context) return nullptr;
    CGContextSetRGBFillColor(context, 0.55, 0.55, 0.58, 1);
    CGContextFillRect(context, {{0, 0}, {side, side}});
    // A quaver: a round head and a stem with a flag.
    CGContextSetRGBFillColor(context, 0.85, 0.85, 0.87, 1);
    // The head ends at x 38 + 26 = 64, the same right edge as the stem (59 + 5), and the flag
    // starts from there.
    CGContextFillEllipseInRect(context, {{38, 68}, {26, 20}});
    CGContextFillRect(context, {{59, 32}, {5, 46}});
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, 64, 32);
    CGContextAddLineToPoint(context, 82, 44);
    CGContextAddLineToPoint(context, 82, 52);
    CGContextAddLineToPoint(context, 64, 42);
    CGContextClosePath(context);
    CGContextFillPath(context);
    return UIImage::withCGImage(context->makeImage().get(), kGlyphScale);
}

} // namespace media
