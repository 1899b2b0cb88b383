/*
 * Draws a slider into the current graphics context: two track bars that meet at the thumb's
 * centre, then the thumb over the join. drawSlider() reads the range, value, tints and image from
 * the control by message, and sliderThumbRect() turns the value's fraction into the place from
 * which both bars and the thumb are measured. A nil tint falls back to a fixed colour.
 */
#include "render/SliderDrawing.h"

#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>

using objc::Ref;

namespace render {

namespace {
constexpr double kTrackHeight = 2;
// Gives both the rect used for placement and the radius of the disc drawn, so the two agree when
// there is no thumb image.
constexpr double kThumbDiameter = 28;
// The platform's unfilled track and thumb outline greys.
constexpr std::array<double, 4> kMaximumTrack{0.72, 0.72, 0.72, 1};
constexpr std::array<double, 4> kThumbEdge{0, 0, 0, 0.15};

std::array<double, 4> rgbaOf(const UIColor* color, std::array<double, 4> fallback) {
    if (!color) return fallback;
    return {color->red(), color->green(), color->blue(), color->alpha()};
}

// Draws nothing for an empty bar or a rect the context does not admit. The outline is two half
// circles, right then left, which cairo joins with straight edges.
void fillRoundedBar(CGContext* context, CGRect rect, const std::array<double, 4>& rgba) {
    if (rect.size.width <= 0 || !context->admitsRect(rect)) return;
    double radius = rect.size.height / 2;
    cairo_t* cr = context->cairo();
    cairo_new_path(cr);
    cairo_new_sub_path(cr);
    double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    radius = std::min(radius, w / 2);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(cr);
    context->useColor(rgba);
    cairo_fill(cr);
}
} // namespace

// The thumb's travel is the width less the thumb, so it stays inside the bounds at both ends. With
// bounds 200 wide from 0, a 28 wide thumb at 0.25 starts at 172 x 0.25 = 43 and has its centre at
// 57.
CGRect sliderThumbRect(CGRect bounds, CGSize thumb, double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    double x = bounds.origin.x + (bounds.size.width - thumb.width) * fraction;
    double y = bounds.origin.y + (bounds.size.height - thumb.height) / 2;
    return {{x, y}, thumb};
}

void drawSlider(UISlider* slider, CGRect bounds) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!slider || !context || !context->canDraw()) return;
    float low = objc::send(slider, sdk::minimumValue), high = objc::send(slider, sdk::maximumValue);
    float value = objc::send(slider, sdk::value);
    // An empty or reversed range puts the thumb at the left end instead of dividing by zero. A
    // value outside the range is clamped later, in sliderThumbRect().
    double fraction = high > low ? (value - low) / (high - low) : 0;

    Ref<UIImage> thumbImage = objc::send(slider, sdk::currentThumbImage);
    CGSize thumbSize = thumbImage ? thumbImage->size() : CGSize{kThumbDiameter, kThumbDiameter};
    CGRect thumb = sliderThumbRect(bounds, thumbSize, fraction);
    double middle = thumb.origin.x + thumb.size.width / 2;

    Ref<UIColor> minimumTint = objc::send(slider, sdk::minimumTrackTintColor);
    if (!minimumTint) minimumTint = objc::send(slider, sdk::tintColor);
    Ref<UIColor> maximumTint = objc::send(slider, sdk::maximumTrackTintColor);
    double trackY = bounds.origin.y + (bounds.size.height - kTrackHeight) / 2;
    double left = bounds.origin.x, right = bounds.origin.x + bounds.size.width;
    context->save();
    fillRoundedBar(context, {{middle, trackY}, {right - middle, kTrackHeight}}, rgbaOf(maximumTint, kMaximumTrack));
    fillRoundedBar(context, {{left, trackY}, {middle - left, kTrackHeight}}, rgbaOf(minimumTint, {0, 0.48, 1, 1}));
    if (thumbImage) {
        objc::send(thumbImage, sdk::drawInRect, thumb);
    } else {
        Ref<UIColor> thumbTint = objc::send(slider, sdk::thumbTintColor);
        cairo_t* cr = context->cairo();
        double centreY = thumb.origin.y + thumb.size.height / 2, radius = kThumbDiameter / 2;
        cairo_set_line_width(cr, 0.5);
        // The disc is drawn through cairo directly, so the context's limits on rect and pen are
        // asked here first.
        if (context->admitsRect({{middle - radius, centreY - radius}, {2 * radius, 2 * radius}}) && context->admitsPen()) {
            cairo_new_path(cr);
            cairo_arc(cr, middle, centreY, radius, 0, 2 * M_PI);
            context->useColor(rgbaOf(thumbTint, {1, 1, 1, 1}));
            // Keeps the path, which the stroke below needs for the outline.
            cairo_fill_preserve(cr);
            context->useColor(kThumbEdge);
            cairo_stroke(cr);
        }
    }
    context->restore();
    context->didDraw();
}

} // namespace render
