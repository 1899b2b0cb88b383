#include "render/Compositor.h"

#include "render/AlphaBlur.h"
#include "render/BackdropBlur.h"
#include "render/SliderDrawing.h"
#include "objc/Log.h"
#include "quartz/CGPath.h"
#include "quartz/DeviceReach.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIImageView.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using objc::Ref;

namespace render {

namespace {

// Opacity that leaves no visible trace in 8-bit pixels.
constexpr double kInvisible = 1.0 / 512;

// Layer space to the parent's space: the bounds placed with the anchor
// point on the position, transformed about the anchor point.
cairo_matrix_t layerMatrix(const LayerPresentation& shown, const cairo_matrix_t& parent) {
    const CGRect& b = shown.bounds;
    cairo_matrix_t inner, transform, position, step, result;
    // cairo_matrix_multiply applies its second argument first and its third after it, so the order
    // is anchor to origin, transform, position, parent. With bounds 100 x 40, anchor (0.5, 0.5),
    // position (200, 100) and no transform, the corner (0, 0) goes to (-50, -20) and then to (150,
    // 80).
    cairo_matrix_init_translate(&inner, -shown.anchorPoint.x * b.size.width - b.origin.x,
                                -shown.anchorPoint.y * b.size.height - b.origin.y);
    const CGAffineTransform& t = shown.transform;
    cairo_matrix_init(&transform, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_matrix_init_translate(&position, shown.position.x, shown.position.y);
    cairo_matrix_multiply(&step, &inner, &transform);
    cairo_matrix_multiply(&result, &step, &position);
    cairo_matrix_multiply(&step, &result, &parent);
    return step;
}

double determinant(const cairo_matrix_t& m) { return m.xx * m.yy - m.xy * m.yx; }

// A layer scaled to nothing, or with a NaN in its matrix, is rejected here. cairo needs an
// invertible matrix and otherwise puts the whole context into a lasting error state, which would
// lose the rest of the drawing.
bool drawable(const cairo_matrix_t& m) {
    double det = determinant(m);
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

// Whether a layer's geometry is one a screen can hold: its bounds within
// reach in device space, and one of its points stretched to no more than
// the reach, so what it draws inside its bounds is within reach too (a
// slider's thumb keeps its size however narrow the slider's bounds).
// Nothing of a layer beyond it is drawn.
bool withinReach(const LayerPresentation& shown, const cairo_matrix_t& m) {
    for (double stretch : {m.xx, m.yx, m.xy, m.yy})
        if (!quartz::withinReach(stretch)) return false;
    return quartz::withinReach(m, shown.bounds);
}

// Says once in a layer's life what of it is not drawn: the preview draws
// a frame after every change, and one line is enough.
void reportOnce(CALayer* layer, const std::string& problem) {
    static const char reported = 0;
    if (objc::objc_getAssociatedObject(layer, &reported)) return;
    objc::objc_setAssociatedObject(layer, &reported, layer, objc::AssociationPolicy::Assign);
    Ref<UIView> view = layer->view();
    std::string name = view ? "the layer of a " + view->isa()->name() : "a " + layer->isa()->name();
    objc::platformLog("render: " + name + ": " + problem);
}

void reportBeyondReach(CALayer* layer, const std::string& what) {
    reportOnce(layer, what + " lies beyond what a screen can hold; it is not drawn");
}

// The box of a layer-space rectangle in device space.
CGRect deviceBox(CGRect rect, const cairo_matrix_t& m) {
    double xs[4], ys[4];
    const double cx[4] = {0, 1, 0, 1}, cy[4] = {0, 0, 1, 1};
    // All four corners are mapped because rotation can make any of them the extreme one: 100 x 40
    // turned by 90 degrees yields a box of 40 x 100.
    for (int i = 0; i < 4; ++i) {
        xs[i] = rect.origin.x + cx[i] * rect.size.width;
        ys[i] = rect.origin.y + cy[i] * rect.size.height;
        cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    }
    double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

// A rounded rectangle path: circular corners, the radius limited to half
// the shorter side, the same shape UIBezierPath draws for a rounded
// rectangle. The rectangle is one the layer's reach check admitted.
void roundedRect(cairo_t* cr, CGRect rect, double radius) {
    // Drops any leftover path, then leaves the new one current for the caller to fill, clip or
    // stroke. A radius of 30 on a 100 x 40 rectangle is cut to 20.
    cairo_new_path(cr);
    radius = std::clamp(radius, 0.0, std::min(rect.size.width, rect.size.height) / 2);
    Ref<CGPath> path = CGPath::create();
    path->addRoundedRect(rect, radius, radius);
    path->replay(cr);
}

// How much the device space stretches the layer's points (for shadow
// radii and offsets, which are in points).
double deviceScale(const cairo_matrix_t& m) { return std::sqrt(std::fabs(determinant(m))); }

double shadowSigma(const LayerPresentation& shown, double scale) {
    // A shadow radius reads as two standard deviations of the blur.
    return std::max(shown.shadowRadius, 0.0) / 2 * scale;
}

// The pixels a blur of `sigma` spreads into; nothing when that lies
// beyond reach.
std::optional<int> blurMargin(double sigma) {
    double spread = std::ceil(3 * sigma);
    if (!quartz::withinReach(spread)) return std::nullopt;
    return *quartz::checkedInt(spread) + 1;
}

} // namespace

// A shadow in device pixels: its blur, the margin it spreads into and its
// offset.
struct ShadowSpread {
    double sigma = 0;
    int margin = 0;
    double dx = 0, dy = 0;
    double reach() const { return margin + std::max(std::fabs(dx), std::fabs(dy)); }
};

namespace {

// Nothing when the blur or the offset lies beyond reach.
std::optional<ShadowSpread> shadowSpread(const LayerPresentation& shown, const cairo_matrix_t& m) {
    double scale = deviceScale(m);
    double sigma = shadowSigma(shown, scale);
    std::optional<int> margin = blurMargin(sigma);
    double dx = shown.shadowOffset.width * scale, dy = shown.shadowOffset.height * scale;
    if (!margin || !quartz::withinReach(dx) || !quartz::withinReach(dy)) return std::nullopt;
    return ShadowSpread{sigma, *margin, dx, dy};
}

// The bitmap a layer's contents or an old content snapshot holds.
Ref<CGImage> bitmapOf(objc::Object* contents) {
    // Tries a plain bitmap first, then an image object. Null or another type of object gives null,
    // which callers treat as nothing to draw.
    if (auto* image = dynamic_cast<CGImage*>(contents)) return Ref<CGImage>(image);
    if (auto* image = dynamic_cast<UIImage*>(contents)) return image->uprightBitmap();
    return nullptr;
}

// Rounds outwards so that partly covered pixels are kept: x from 0.4 to 10.4 becomes 0 to 11.
CGRect integralBox(CGRect rect) {
    double x0 = std::floor(rect.origin.x), y0 = std::floor(rect.origin.y);
    double x1 = std::ceil(rect.origin.x + rect.size.width), y1 = std::ceil(rect.origin.y + rect.size.height);
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

} // namespace

// Replaces the context's matrix instead of adding to it, so m must already be the full mapping to
// device space. With originX 100, device x 130 lands on pixel 30.
void Compositor::setMatrix(const Target& target, const cairo_matrix_t& m) {
    cairo_matrix_t shifted = m;
    shifted.x0 -= target.originX;
    shifted.y0 -= target.originY;
    cairo_set_matrix(target.context->cairo(), &shifted);
}

void Compositor::clipToDeviceBox(const Target& target, CGRect box) {
    cairo_t* cr = target.context->cairo();
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    // Only the target's own pixels can be touched; cut there, the box
    // is one cairo can always hold.
    CGRect pixels{{target.originX, target.originY},
                  {double(target.context->pixelWidth()), double(target.context->pixelHeight())}};
    box = CGRectIntersection(box, pixels);
    if (!CGRectIsNull(box) && std::isfinite(box.size.width) && std::isfinite(box.size.height))
        cairo_rectangle(cr, box.origin.x - target.originX, box.origin.y - target.originY, box.size.width, box.size.height);
    cairo_clip(cr);
    cairo_set_matrix(cr, &saved);
}

void Compositor::drawTree(CALayer* layer, CGContext* context) { drawRoot(layer, context, true); }

void Compositor::drawPicture(CALayer* layer, CGContext* context) { drawRoot(layer, context, false); }

void Compositor::drawRoot(CALayer* layer, CGContext* context, bool faded) {
    if (!layer || !context || !context->canDraw() || givingUp()) return;
    canvas_ = {{0, 0}, {double(context->pixelWidth()), double(context->pixelHeight())}};
    LayerPresentation shown = presentationOf(layer, time_);
    if (shown.hidden || (faded && !(shown.opacity >= kInvisible))) return;
    cairo_matrix_t base, origin, m;
    cairo_get_matrix(context->cairo(), &base);
    cairo_matrix_init_translate(&origin, -shown.bounds.origin.x, -shown.bounds.origin.y);
    cairo_matrix_multiply(&m, &origin, &base);
    if (!withinReach(shown, m)) return reportBeyondReach(layer, "its geometry");
    Target target{context};
    context->save();
    if (faded) drawFaded(layer, shown, m, target);
    else drawComposite(layer, shown, m, target);
    context->restore();
}

bool Compositor::givingUp() {
    if (!gaveUp_ && giveUp_ && giveUp_()) gaveUp_ = true;
    return gaveUp_;
}

void Compositor::drawLayer(CALayer* layer, const cairo_matrix_t& parent, const Target& target) {
    if (!layer || givingUp()) return;
    LayerPresentation shown = presentationOf(layer, time_);
    if (shown.hidden || !(shown.opacity >= kInvisible)) return;
    cairo_matrix_t m = layerMatrix(shown, parent);
    if (!withinReach(shown, m)) return reportBeyondReach(layer, "its geometry");
    // Scaled to nothing: there is nothing to draw, and nothing to say.
    if (!drawable(m)) return;
    // Masking to bounds clips the shadow away with everything outside.
    if (shown.showsShadow() && !shown.masksToBounds) {
        if (std::optional<ShadowSpread> spread = shadowSpread(shown, m)) return drawWithShadow(layer, shown, *spread, m, target);
        reportBeyondReach(layer, "its shadow");
    }
    drawFaded(layer, shown, m, target);
}

void Compositor::drawFaded(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m, const Target& target) {
    // At full opacity the group would change nothing, so its cost is avoided.
    if (shown.opacity >= 1) return drawComposite(layer, shown, m, target);
    cairo_t* cr = target.context->cairo();
    cairo_save(cr);
    // The clip must precede the push, since cairo sizes a group by the clip in force. The group
    // keeps the same coordinates, so the target's origin still holds inside it.
    clipToDeviceBox(target, integralBox(deviceExtent(layer, shown, m)));
    cairo_push_group(cr);
    drawComposite(layer, shown, m, target);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Fading the finished group keeps overlaps intact: at opacity 0.5 a background does not show
    // through the opaque subview on top of it, as it would if each were faded alone.
    cairo_paint_with_alpha(cr, shown.opacity);
    cairo_restore(cr);
}

void Compositor::drawWithShadow(CALayer* layer, const LayerPresentation& shown, const ShadowSpread& spread,
                                const cairo_matrix_t& m, const Target& target) {
    const double sigma = spread.sigma, dx = spread.dx, dy = spread.dy;
    const int margin = spread.margin;
    // Only content whose picture or shadow can reach the canvas is drawn
    // offscreen, with room around it for the blur to spread into.
    double reach = spread.reach();
    CGRect needed = CGRectIntersection(deviceExtent(layer, shown, m), CGRectInset(canvas_, -reach, -reach));
    if (CGRectIsEmpty(needed)) return;
    CGRect box = integralBox(CGRectInset(needed, -margin, -margin));
    auto offscreen = CGContext::createImageContext(box.size, 1, false);
    if (!offscreen) return drawFaded(layer, shown, m, target);
    Target inner{offscreen.get(), box.origin.x, box.origin.y};
    offscreen->save();
    drawComposite(layer, shown, m, inner);
    offscreen->restore();

    // The shadow is the content's coverage, blurred, in the shadow colour.
    cairo_surface_t* picture = cairo_get_target(offscreen->cairo());
    cairo_surface_flush(picture);
    int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    int stride = cairo_image_surface_get_stride(picture);
    const uint8_t* pixels = cairo_image_surface_get_data(picture);
    owned::CairoSurface coverage(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    uint8_t* alpha = cairo_image_surface_get_data(coverage.get());
    int alphaStride = cairo_image_surface_get_stride(coverage.get());
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = pixels + static_cast<size_t>(y) * stride;
        uint8_t* out = alpha + static_cast<size_t>(y) * alphaStride;
        for (int x = 0; x < width; ++x) out[x] = in[x * 4 + CGImage::kAlpha];
    }
    blurAlpha(alpha, width, height, alphaStride, sigma);
    cairo_surface_mark_dirty(coverage.get());

    cairo_t* cr = target.context->cairo();
    cairo_save(cr);
    bool faded = shown.opacity < 1;
    if (faded) cairo_push_group(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, -target.originX, -target.originY);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    const auto& color = *shown.shadowColor;
    cairo_set_source_rgba(cr, color[0], color[1], color[2], color[3] * std::clamp(shown.shadowOpacity, 0.0, 1.0));
    cairo_mask_surface(cr, coverage.get(), box.origin.x + dx, box.origin.y + dy);
    cairo_set_source_surface(cr, picture, box.origin.x, box.origin.y);
    cairo_paint(cr);
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, shown.opacity);
    }
    cairo_restore(cr);
    target.context->didDraw();
}

void Compositor::drawComposite(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m,
                               const Target& target) {
    cairo_t* cr = target.context->cairo();
    Ref<CALayer> mask = layer->mask();
    bool dissolves = shown.dissolve && shown.dissolve->wholeTree;
    if (!mask && !dissolves) return drawContent(layer, shown, m, target);
    cairo_save(cr);
    clipToDeviceBox(target, integralBox(deviceExtent(layer, shown, m)));
    if (mask) cairo_push_group(cr);
    if (dissolves)
        drawDissolve(*shown.dissolve, target, [&] { drawOldContents(layer, shown, m, target); },
                     [&] { drawContent(layer, shown, m, target); });
    else
        drawContent(layer, shown, m, target);
    if (!mask) {
        cairo_restore(cr);
        return;
    }
    // The layer shows where its mask layer (placed in the layer's space)
    // draws, as much as the mask covers.
    owned::CairoPattern content(cairo_pop_group(cr));
    cairo_push_group(cr);
    drawLayer(mask.get(), m, target);
    owned::CairoPattern coverage(cairo_pop_group(cr));
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source(cr, content.get());
    cairo_mask(cr, coverage.get());
    cairo_restore(cr);
    cairo_restore(cr);
}

void Compositor::drawContent(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m,
                             const Target& target) {
    CGContext* context = target.context;
    cairo_t* cr = context->cairo();
    const CGRect& bounds = shown.bounds;
    const bool failedBefore = cairo_status(cr) != CAIRO_STATUS_SUCCESS;
    if (auto* backdrop = dynamic_cast<CABackdropLayer*>(layer)) drawBackdrop(*backdrop, shown, m, target);
    context->save();
    setMatrix(target, m);
    if (shown.backgroundColor && (*shown.backgroundColor)[3] > 0) {
        const auto& c = *shown.backgroundColor;
        roundedRect(cr, bounds, shown.cornerRadius);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3]);
        cairo_fill(cr);
    }
    if (shown.masksToBounds) {
        roundedRect(cr, bounds, shown.cornerRadius);
        cairo_clip(cr);
    }
    if (shown.dissolve && !shown.dissolve->wholeTree) {
        cairo_save(cr);
        clipToDeviceBox(target, integralBox(deviceBox(bounds, m)));
        drawDissolve(*shown.dissolve, target, [&] { drawOldContents(layer, shown, m, target); },
                     [&] { drawOwnPicture(layer, shown, m, target); });
        cairo_restore(cr);
    } else {
        drawOwnPicture(layer, shown, m, target);
    }
    if (context->takeRefusals() > 0) reportBeyondReach(layer, "a shape it draws");
    // cairo stops drawing into a context for good at its first error:
    // what stands behind the layer is all the picture shows.
    if (cairo_status_t status = cairo_status(cr); status != CAIRO_STATUS_SUCCESS && !failedBefore)
        reportOnce(layer, std::string("drawing it failed (") + cairo_status_to_string(status) +
                              "); nothing after it in the picture is drawn");
    if (Ref<UIView> view = layer->view()) {
        std::vector<Ref<UIView>> subviews = view->subviews();
        for (const Ref<UIView>& subview : subviews) drawLayer(subview->layer(), m, target);
    }
    context->restore();

    if (shown.borderWidth > 0 && shown.borderColor && (*shown.borderColor)[3] > 0) {
        // The border lies inside the bounds, over the sublayers.
        context->save();
        setMatrix(target, m);
        double inset = shown.borderWidth / 2;
        CGRect edge = CGRectInset(bounds, inset, inset);
        cairo_set_line_width(cr, shown.borderWidth);
        // A border wider than the layer has no middle line to stroke.
        if (!CGRectIsNull(edge) && context->admitsPen()) {
            roundedRect(cr, edge, std::max(shown.cornerRadius - inset, 0.0));
            const auto& c = *shown.borderColor;
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3]);
            cairo_stroke(cr);
        }
        context->restore();
        if (context->takeRefusals() > 0) reportBeyondReach(layer, "its border");
    }
    context->didDraw();
}

void Compositor::drawBackdrop(const CABackdropLayer& backdrop, const LayerPresentation& shown, const cairo_matrix_t& m,
                              const Target& target) {
    double sigma = backdrop.blurRadius() * deviceScale(m);
    if (!(sigma >= 0.25)) return;
    std::optional<int> margin = blurMargin(sigma);
    if (!margin) return reportBeyondReach(const_cast<CABackdropLayer*>(&backdrop), "its blur");
    // What lies behind is what the context's own surface holds so far: a
    // group that an ancestor opened (to fade or mask it) is drawn over that
    // surface later, so the backdrop sees past it to the layers behind it.
    cairo_t* cr = target.context->cairo();
    cairo_surface_t* behind = cairo_get_target(cr);
    if (cairo_surface_get_type(behind) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(behind);
    const int width = cairo_image_surface_get_width(behind), height = cairo_image_surface_get_height(behind);
    const int stride = cairo_image_surface_get_stride(behind);
    const uint8_t* pixels = cairo_image_surface_get_data(behind);
    CGRect surface{{target.originX, target.originY}, {double(width), double(height)}};
    CGRect region = CGRectIntersection(integralBox(deviceBox(shown.bounds, m)), surface);
    if (!pixels || CGRectIsEmpty(region)) return;

    // Beyond the surface's edges its edge pixels repeat, so the blur does
    // not fade toward the edges of the picture. A backdrop whose pixels
    // behind are those of the last frame shows the same blur again. The
    // region lies inside the surface, so its whole pixels are ints.
    std::optional<int> regionLeft = quartz::checkedInt(region.origin.x - target.originX);
    std::optional<int> regionTop = quartz::checkedInt(region.origin.y - target.originY);
    std::optional<int> regionW = quartz::checkedInt(region.size.width), regionH = quartz::checkedInt(region.size.height);
    if (!regionLeft || !regionTop || !regionW || !regionH) return;
    const PixelBox box{*regionLeft, *regionTop, *regionW, *regionH};
    owned::CairoSurface blurred = cachedBlurBehind(&backdrop, {pixels, width, height, stride}, box, sigma);
    if (cairo_surface_status(blurred.get()) != CAIRO_STATUS_SUCCESS) return;

    // The blur takes the place of what it blurred, inside the rounded bounds.
    cairo_save(cr);
    setMatrix(target, m);
    roundedRect(cr, shown.bounds, shown.cornerRadius);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, -target.originX, -target.originY);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, blurred.get(), region.origin.x, region.origin.y);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Compositor::drawOwnPicture(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m,
                                const Target& target) {
    CGContext* context = target.context;
    const CGRect& bounds = shown.bounds;
    if (Ref<CGImage> contents = bitmapOf(layer->contents().get())) {
        context->save();
        setMatrix(target, m);
        context->drawImage(bounds, *contents, false);
        context->restore();
    }
    Ref<UIView> view = layer->view();
    if (!view) return;
    // The view's drawing is its backing store: the size of its bounds.
    context->save();
    setMatrix(target, m);
    cairo_rectangle(context->cairo(), bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_clip(context->cairo());
    UIGraphicsPushContext(context);
    objc::send(view, sdk::drawRect, bounds);
    if (auto* slider = dynamic_cast<UISlider*>(view.get())) drawSlider(slider, bounds);
    UIGraphicsPopContext();
    context->restore();
}

void Compositor::drawOldContents(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m,
                                 const Target& target) {
    Ref<CGImage> old = bitmapOf(shown.dissolve ? shown.dissolve->oldContents.get() : nullptr);
    if (!old) return;
    // An image view's old image stood where its content mode put it; other
    // contents filled the bounds.
    CGRect rect = shown.dissolve->oldRect.value_or(shown.bounds);
    Ref<UIView> view = layer->view();
    auto* oldImage = dynamic_cast<UIImage*>(shown.dissolve->oldContents.get());
    if (oldImage && !shown.dissolve->oldRect && dynamic_cast<UIImageView*>(view.get()))
        rect = uikit::rectForContentMode(oldImage->size(), shown.bounds, objc::send(view, sdk::contentMode));
    target.context->save();
    setMatrix(target, m);
    target.context->drawImage(rect, *old, false);
    target.context->restore();
}

void Compositor::drawDissolve(const Dissolve& dissolve, const Target& target, const std::function<void()>& drawOld,
                              const std::function<void()>& drawNew) {
    // old × (1 − p) + new × p: the old picture faded, the new one added.
    cairo_t* cr = target.context->cairo();
    double p = std::clamp(dissolve.progress, 0.0, 1.0);
    // The blend is built in a group of its own, because adding straight onto the target would also
    // add to the pixels already there.
    cairo_push_group(cr);
    // At full progress the old picture would have weight 0, so it is not drawn at all.
    if (dissolve.oldContents && p < 1) {
        cairo_push_group(cr);
        drawOld();
        cairo_pop_group_to_source(cr);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_paint_with_alpha(cr, 1 - p);
        cairo_restore(cr);
    }
    cairo_push_group(cr);
    drawNew();
    cairo_pop_group_to_source(cr);
    cairo_save(cr);
    // Adding keeps opaque pictures opaque: at p = 0.25 the alphas are 0.75 + 0.25 = 1. Painting
    // over instead would give 0.25 + 0.75 x 0.75 = 0.8125 and let the background through.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_paint_with_alpha(cr, p);
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint(cr);
    cairo_restore(cr);
}

CGRect Compositor::deviceExtent(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m) {
    CGRect extent = deviceBox(shown.bounds, m);
    if (shown.masksToBounds) return extent;
    Ref<UIView> view = layer->view();
    if (!view) return extent;
    for (const Ref<UIView>& subview : view->subviews()) {
        CALayer* sublayer = subview->layer();
        LayerPresentation sub = presentationOf(sublayer, time_);
        if (sub.hidden || !(sub.opacity >= kInvisible)) continue;
        cairo_matrix_t sm = layerMatrix(sub, m);
        // What drawLayer leaves out takes no room.
        if (!drawable(sm) || !withinReach(sub, sm)) continue;
        CGRect box = deviceExtent(sublayer, sub, sm);
        if (sub.showsShadow())
            if (std::optional<ShadowSpread> spread = shadowSpread(sub, sm)) box = CGRectInset(box, -spread->reach(), -spread->reach());
        extent = CGRectUnion(extent, box);
    }
    return extent;
}

} // namespace render
