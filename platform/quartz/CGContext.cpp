/*
 * Draws paths, images, masks and transparency layers into a cairo image surface, which is either
 * the context's own or laid over the caller's pixels. A stack of states runs beside cairo's own
 * and holds colours, alpha, blend mode and a mark for an unusable transform. Points, rectangles
 * and pens are checked against the device's reach before cairo draws them, and one refused point
 * gives up the whole path. Where the caller's pixel layout is not cairo's, drawing goes to a
 * private surface and didDraw copies it out. Image draws can reuse filtered pixels kept in the
 * image's stretch cache.
 */
#include "quartz/CGContext.h"

#include "objc/Log.h"
#include "quartz/DeviceReach.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// cairo's largest image surface side.
constexpr int kMaxSurfaceSide = 32767;

cairo_operator_t cairoOperator(CGBlendMode mode) {
    switch (mode) {
    case kCGBlendModeNormal: return CAIRO_OPERATOR_OVER;
    case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
    case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
    case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
    case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
    case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
    case kCGBlendModeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case kCGBlendModeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case kCGBlendModeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case kCGBlendModeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case kCGBlendModeDifference: return CAIRO_OPERATOR_DIFFERENCE;
    case kCGBlendModeExclusion: return CAIRO_OPERATOR_EXCLUSION;
    case kCGBlendModeHue: return CAIRO_OPERATOR_HSL_HUE;
    case kCGBlendModeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case kCGBlendModeColor: return CAIRO_OPERATOR_HSL_COLOR;
    case kCGBlendModeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
    case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
    case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
    case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
    case kCGBlendModeSourceAtop: return CAIRO_OPERATOR_ATOP;
    case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case kCGBlendModeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case kCGBlendModeXOR: return CAIRO_OPERATOR_XOR;
    case kCGBlendModePlusLighter: return CAIRO_OPERATOR_ADD;
    // cairo has no darkening sum; it draws as normal (docs/graphics.md).
    case kCGBlendModePlusDarker: return CAIRO_OPERATOR_OVER;
    }
    // Reached only by a value outside the enumerators, which then draws as normal.
    return CAIRO_OPERATOR_OVER;
}

cairo_filter_t cairoFilter(int interpolation) {
    switch (interpolation) {
    case 1: return CAIRO_FILTER_NEAREST;
    case 2: return CAIRO_FILTER_BILINEAR;
    case 3: return CAIRO_FILTER_BEST;
    default: return CAIRO_FILTER_GOOD;
    }
}

// A cairo view of an image's pixels (no copy when the rows are aligned as
// cairo needs). `storage` keeps a copy alive when one was needed.
owned::CairoSurface surfaceOf(const CGImage& image, std::vector<uint8_t>& storage) {
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width());
    const uint8_t* data = image.data();
    // cairo refuses a stride that is not a multiple of 4, so only such rows are copied. Padded
    // rows are used in place: 100 pixels in rows of 404 bytes need no copy.
    if (image.bytesPerRow() % 4 != 0) {
        storage.resize(static_cast<size_t>(stride) * image.height());
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(storage.data() + static_cast<size_t>(y) * stride,
                        image.data() + static_cast<size_t>(y) * image.bytesPerRow(), static_cast<size_t>(image.width()) * 4);
        data = storage.data();
    } else {
        stride = image.bytesPerRow();
    }
    // cairo reads these bytes where they lie, so the image and `storage` must both outlive the
    // surface. The const is cast away only to fit cairo's signature; the surface serves as a
    // source and is not drawn into.
    return owned::CairoSurface(cairo_image_surface_create_for_data(
        const_cast<uint8_t*>(data), CAIRO_FORMAT_ARGB32, image.width(), image.height(), stride));
}

bool finitePositive(double v) { return std::isfinite(v) && v > 0; }

} // namespace

objc::Class* CGColorSpace::staticClass() {
    static objc::Class* cls = objc::defineClass<CGColorSpace>("CGColorSpace", objc::Object::staticClass(), [](objc::Class*) {});
    return cls;
}

objc::Ref<CGColorSpace> CGColorSpaceCreateDeviceRGB() { return objc::make<CGColorSpace>(); }

objc::Class* CGContext::staticClass() {
    static objc::Class* cls = objc::defineClass<CGContext>("CGContext", objc::Object::staticClass(), [](objc::Class*) {});
    return cls;
}

objc::Ref<CGContext> CGContext::createImageContext(CGSize size, double scale, bool opaque) {
    if (!finitePositive(size.width) || !finitePositive(size.height) || !finitePositive(scale)) {
        objc::platformLog("image context: invalid size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                          " at scale " + std::to_string(scale) + "; nothing will be drawn");
        return nullptr;
    }
    // Rounding up keeps a partly covered last pixel: 33.3 points at scale 2 are 66.6 pixels and
    // get a side of 67. The limit is tested while the sides are still doubles, because converting
    // one too large for an int is undefined.
    double width = std::ceil(size.width * scale), height = std::ceil(size.height * scale);
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        objc::platformLog("image context: " + std::to_string(width) + "x" + std::to_string(height) +
                          " pixels is larger than a bitmap may be; nothing will be drawn");
        return nullptr;
    }
    auto context = objc::make<CGContext>();
    context->width_ = static_cast<int>(width);
    context->height_ = static_cast<int>(height);
    context->scale_ = scale;
    context->opaque_ = opaque;
    // cairo clears a new image surface to zero, so an opaque context starts black and any other
    // starts transparent.
    context->surface_.reset(
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, context->width_, context->height_));
    context->cr_.reset(cairo_create(context->surface_.get()));
    // One user unit becomes `scale` pixels, with the origin at the top left and y down, unlike the
    // space createBitmap sets up.
    cairo_scale(context->cr_.get(), scale, scale);
    return context;
}

// Pixels live in one of three places. Caller's data in cairo's own layout is drawn into directly;
// without data, that layout gets a plain cairo surface; any other layout gets a private surface
// plus an external buffer that didDraw keeps in step. Parameters that fit none of these are logged
// and answered with null.
objc::Ref<CGContext> CGContext::createBitmap(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                             size_t bytesPerRow, bool hasColor, uint32_t bitmapInfo) {
    auto refuse = [&](const std::string& why) {
        objc::platformLog("CGBitmapContextCreate: unsupported parameters (" + why + ")");
        return objc::Ref<CGContext>();
    };
    if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return refuse(std::to_string(width) + "x" + std::to_string(height) + " pixels");
    if (bitsPerComponent != 8) return refuse(std::to_string(bitsPerComponent) + " bits per component");
    uint32_t alphaInfo = bitmapInfo & kCGBitmapAlphaInfoMask, order = bitmapInfo & kCGBitmapByteOrderMask;
    size_t pixelBytes = hasColor ? 4 : 1;
    // Zero asks for packed rows: a width of 100 gives 400 bytes with colour and 100 with alpha
    // only.
    if (bytesPerRow == 0) bytesPerRow = width * pixelBytes;
    if (bytesPerRow < width * pixelBytes) return refuse(std::to_string(bytesPerRow) + " bytes per row");

    auto context = objc::make<CGContext>();
    context->width_ = static_cast<int>(width);
    context->height_ = static_cast<int>(height);
    cairo_format_t format;
    bool native;
    if (!hasColor) {
        if (alphaInfo != kCGImageAlphaOnly) return refuse("a null colour space needs alpha only");
        format = CAIRO_FORMAT_A8;
        context->alphaOnly_ = true;
        // cairo needs A8 rows in multiples of 4 as well, so a packed alpha bitmap 10 pixels wide
        // takes the copying path.
        native = bytesPerRow % 4 == 0;
    } else {
        bool first = alphaInfo == kCGImageAlphaPremultipliedFirst || alphaInfo == kCGImageAlphaNoneSkipFirst;
        bool skip = alphaInfo == kCGImageAlphaNoneSkipFirst || alphaInfo == kCGImageAlphaNoneSkipLast;
        if (!(first || skip || alphaInfo == kCGImageAlphaPremultipliedLast))
            return refuse("alpha info " + std::to_string(alphaInfo) + " with colour");
        if (order != kCGBitmapByteOrderDefault && order != kCGBitmapByteOrder32Little && order != kCGBitmapByteOrder32Big)
            return refuse("byte order " + std::to_string(order >> 12));
        // Offsets of red, green, blue, alpha in memory: big-endian order is
        // the order the alpha info names, little-endian its reverse.
        std::array<int, 4> offsets = first ? std::array<int, 4>{1, 2, 3, 0} : std::array<int, 4>{0, 1, 2, 3};
        // Alpha first, {1, 2, 3, 0}, turns into {2, 1, 0, 3}: blue, green, red, alpha in memory,
        // which is cairo's own order on a little-endian machine. The default order is treated as
        // big-endian.
        if (order == kCGBitmapByteOrder32Little)
            for (int& offset : offsets) offset = 3 - offset;
        format = skip ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
        context->externalOffsets_ = offsets;
        context->externalSkipsAlpha_ = skip;
        native = offsets == std::array<int, 4>{CGImage::kRed, CGImage::kGreen, CGImage::kBlue, CGImage::kAlpha} &&
                 bytesPerRow % 4 == 0;
    }
    // The surface does not own this memory, so the caller must keep it until the context is gone.
    if (native && data) {
        context->surface_.reset(cairo_image_surface_create_for_data(static_cast<uint8_t*>(data), format,
                                                                    context->width_, context->height_,
                                                                    static_cast<int>(bytesPerRow)));
    } else {
        context->surface_.reset(cairo_image_surface_create(format, context->width_, context->height_));
        if (!native) {
            if (!data) {
                // Without caller's data the context keeps a zeroed buffer itself, so that
                // bitmapData can still hand out the layout that was asked for.
                context->ownExternal_.assign(bytesPerRow * height, 0);
                data = context->ownExternal_.data();
            }
            context->external_ = static_cast<uint8_t*>(data);
            context->externalBytesPerRow_ = bytesPerRow;
            // The caller's bytes are the starting picture.
            uint8_t* pixels = cairo_image_surface_get_data(context->surface_.get());
            int stride = cairo_image_surface_get_stride(context->surface_.get());
            for (size_t y = 0; y < height; ++y) {
                const uint8_t* in = context->external_ + y * bytesPerRow;
                uint8_t* out = pixels + y * stride;
                if (context->alphaOnly_) {
                    std::memcpy(out, in, width);
                    continue;
                }
                for (size_t x = 0; x < width; ++x) {
                    const auto& o = context->externalOffsets_;
                    out[x * 4 + CGImage::kRed] = in[x * 4 + o[0]];
                    out[x * 4 + CGImage::kGreen] = in[x * 4 + o[1]];
                    out[x * 4 + CGImage::kBlue] = in[x * 4 + o[2]];
                    // In the formats that skip alpha this byte carries no meaning, and cairo
                    // ignores it in an RGB24 surface.
                    out[x * 4 + CGImage::kAlpha] = in[x * 4 + o[3]];
                }
            }
            // The pixels were written behind cairo's back; it has to be told before it draws on
            // them.
            cairo_surface_mark_dirty(context->surface_.get());
        }
    }
    context->cr_.reset(cairo_create(context->surface_.get()));
    // The bitmap's own space: origin at the bottom left, y up.
    cairo_translate(context->cr_.get(), 0, static_cast<double>(height));
    // For a height of 100, user y 0 lands on device y 100, the bottom edge, and user y 100 on
    // device y 0.
    cairo_scale(context->cr_.get(), 1, -1);
    return context;
}

void CGContext::save() {
    cairo_save(cr_.get());
    // The new state starts as a copy of the current one, so the stack must already hold its base
    // state. cairo's stack and this one have to move together.
    states_.push_back(states_.back());
}

void CGContext::restore() {
    // An unbalanced restore is ignored, as the platform ignores it.
    if (states_.size() <= 1) return;
    // Besides colours and modes, this brings back the transform and the degenerate mark as they
    // were at the matching save.
    cairo_restore(cr_.get());
    states_.pop_back();
}

void CGContext::concat(const CGAffineTransform& t) {
    if (state().degenerate) return;
    // A transform with no inverse, such as a scale of 0 in x (determinant 0 * 1 - 0 * 0), would
    // put the cairo context into an error state that it never leaves. The state is marked instead,
    // and further transforms are ignored until a restore brings back an unmarked one.
    if (t.a * t.d - t.b * t.c == 0 || !std::isfinite(t.a * t.d - t.b * t.c)) {
        state().degenerate = true;
        return;
    }
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // The new transform applies to points before the ones already in force.
    cairo_transform(cr_.get(), &m);
}

void CGContext::applyBlendMode() { cairo_set_operator(cr_.get(), cairoOperator(state().blendMode)); }

void CGContext::useColor(const std::array<double, 4>& rgba) {
    // The context's alpha multiplies the colour's own: 0.5 and 0.5 paint at 0.25.
    cairo_set_source_rgba(cr_.get(), rgba[0], rgba[1], rgba[2], rgba[3] * state().alpha);
    applyBlendMode();
}

CGContext::~CGContext() {
    // One total is logged as the context goes away, and only if something was refused.
    if (refusals_ > 0)
        objc::platformLog("context: " + std::to_string(refusals_) +
                          " shapes lay beyond what a screen can hold and were not drawn");
}

namespace {
cairo_matrix_t userToDevice(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m;
}
} // namespace

void CGContext::beginPath() {
    cairo_new_path(cr_.get());
    pathRefused_ = false;
}

void CGContext::addPath(const CGPath& path) {
    if (pathRefused_) return;
    // cairo turns points into device coordinates as they are added, so the transform of this
    // moment is the one to check; a later concat does not move them. After a refusal the path
    // takes no more points until it is begun again or used.
    if (!quartz::withinReach(userToDevice(cr_.get()), path)) {
        pathRefused_ = true;
        return;
    }
    path.replay(cr_.get());
}

void CGContext::moveTo(CGPoint point) {
    if (pathRefused_) return;
    // The whole path is marked, not just this point skipped, since the rest without it would be a
    // different shape.
    if (!quartz::withinReach(userToDevice(cr_.get()), point)) pathRefused_ = true;
    else cairo_move_to(cr_.get(), point.x, point.y);
}

void CGContext::lineTo(CGPoint point) {
    if (pathRefused_) return;
    if (!quartz::withinReach(userToDevice(cr_.get()), point)) pathRefused_ = true;
    else cairo_line_to(cr_.get(), point.x, point.y);
}

void CGContext::closePath() { cairo_close_path(cr_.get()); }

bool CGContext::admitsRect(CGRect rect) {
    if (quartz::withinReach(userToDevice(cr_.get()), rect)) return true;
    refuse();
    return false;
}

bool CGContext::admitsPen() {
    // The line width is in user units, so its reach depends on the transform: a width of 2 at
    // scale 3 is 6 pixels.
    if (quartz::penWithinReach(userToDevice(cr_.get()), cairo_get_line_width(cr_.get()))) return true;
    refuse();
    return false;
}

bool CGContext::admitsGlyphs(double emSize) {
    if (quartz::glyphsWithinReach(userToDevice(cr_.get()), emSize)) return true;
    refuse();
    return false;
}

void CGContext::fillPath(bool evenOdd) {
    // Reading the mark also clears it, so the refusal counts once and does not carry over to the
    // next path.
    bool refused = std::exchange(pathRefused_, false);
    if (refused) refuse();
    // Using a path consumes it even when nothing is drawn, just as cairo_fill does; otherwise its
    // segments would join the next shape.
    if (refused || !canDraw()) return cairo_new_path(cr_.get());
    useColor(state().fill);
    cairo_set_fill_rule(cr_.get(), evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_.get());
    didDraw();
}

void CGContext::strokePath() {
    bool refused = std::exchange(pathRefused_, false);
    if (refused) refuse();
    // The pen is checked last, so a stroke that is already refused or cannot draw is not counted
    // again.
    if (refused || !canDraw() || !admitsPen()) return cairo_new_path(cr_.get());
    useColor(state().stroke);
    cairo_stroke(cr_.get());
    didDraw();
}

void CGContext::clipToPath(bool evenOdd) {
    // A refused path cannot simply be skipped here: with the old clip left in place, later draws
    // would cover what this clip was to hide.
    if (std::exchange(pathRefused_, false)) {
        refuse();
        // An empty path clips everything away.
        cairo_new_path(cr_.get());
    }
    cairo_set_fill_rule(cr_.get(), evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // The clip only shrinks, as cairo intersects the path with the clip in force; a restore widens
    // it again.
    cairo_clip(cr_.get());
}

namespace {

// The bitmap's pattern as a draw with the current transform samples it.
owned::CairoPattern stretchedPattern(cairo_surface_t* surface, cairo_filter_t filter) {
    owned::CairoPattern pattern(cairo_pattern_create_for_surface(surface));
    // Padding keeps a stretched image's edges crisp inside its rectangle.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern.get(), filter);
    return pattern;
}

// A draw whose filtering reads fewer source pixels than this is cheap to
// make each time; and the kept pixels, which start at the device origin,
// may be at most this many times the draw's own box.
constexpr double kLeastKeptWork = 256 * 256;
constexpr long kMostKeptPerDrawn = 4;

// Whether a draw in this mode combines the bitmap's filtered samples as
// the 8-bit pixels they store as. Dodge, burn, soft light and the
// hue-saturation-luminosity modes blend in floating point from samples
// that were never rounded; copying blends its partly covered edges its
// own way. Those are filtered each time.
bool combinesStoredSamples(CGBlendMode mode) {
    switch (mode) {
    case kCGBlendModeColorDodge: case kCGBlendModeColorBurn: case kCGBlendModeSoftLight: case kCGBlendModeHue:
    case kCGBlendModeSaturation: case kCGBlendModeColor: case kCGBlendModeLuminosity: case kCGBlendModeCopy:
        return false;
    default:
        return true;
    }
}

// The draw about to be made in `cr` (its transform and clip set), when
// keeping its pixels pays: a resampling of many source pixels, whose box is
// most of the device-space surface that holds it.
std::optional<quartz::StretchedDraw> keepableDraw(cairo_t* cr, cairo_filter_t filter, int targetWidth, int targetHeight) {
    quartz::StretchedDraw draw;
    draw.filter = filter;
    cairo_get_matrix(cr, &draw.transform);
    const cairo_matrix_t& m = draw.transform;
    // A draw at whole pixels and unit scale is a copy already.
    if (m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0))
        return std::nullopt;
    double x1, y1, x2, y2;
    // With the identity transform cairo reports the clip in device pixels. The caller still has to
    // draw, so its transform is put back at once.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr, &m);
    // The box is widened to whole pixels and cut to the surface: a clip from -10.5 to 50.2 becomes
    // 0 to 51.
    draw.x = static_cast<int>(std::max(0.0, std::floor(x1)));
    draw.y = static_cast<int>(std::max(0.0, std::floor(y1)));
    int right = static_cast<int>(std::min<double>(targetWidth, std::ceil(x2)));
    int bottom = static_cast<int>(std::min<double>(targetHeight, std::ceil(y2)));
    draw.width = right - draw.x;
    draw.height = bottom - draw.y;
    if (draw.width <= 0 || draw.height <= 0) return std::nullopt;
    long area = static_cast<long>(draw.width) * draw.height;
    // Source pixels under one device pixel: more than one when shrinking.
    double shrink = std::max(1.0, 1 / std::abs(m.xx * m.yy - m.xy * m.yx));
    // Shrinking by half each way gives a factor of 4, so a box of 200 by 200 reads 160000 source
    // pixels and passes, while 100 by 100 reads 40000 and falls short of 65536. For position, a
    // box of 100 by 100 whose right edge is at 400 and bottom at 100 needs 40000 kept pixels, just
    // the 4 times allowed; one column further right is too many.
    if (area * shrink < kLeastKeptWork || static_cast<long>(right) * bottom > kMostKeptPerDrawn * area) return std::nullopt;
    return draw;
}

// The filtered pixels of `draw` in device space: painted with the draw's
// own transform, over the draw's own box, so that cairo and pixman sample
// the bitmap exactly as the draw does.
owned::CairoSurface renderStretched(cairo_surface_t* surface, const quartz::StretchedDraw& draw) {
    // The surface begins at the device origin, not at the box, so the transform can be used
    // unchanged. The columns and rows before the box stay empty.
    owned::CairoSurface pixels(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, draw.x + draw.width, draw.y + draw.height));
    // Painting on a failed surface would silently do nothing, so null is answered in place of
    // blank pixels.
    if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    owned::CairoContext cr(cairo_create(pixels.get()));
    // The box is in device pixels, so it has to become the clip before the draw's transform is
    // set.
    cairo_rectangle(cr.get(), draw.x, draw.y, draw.width, draw.height);
    cairo_clip(cr.get());
    cairo_set_matrix(cr.get(), &draw.transform);
    owned::CairoPattern pattern = stretchedPattern(surface, draw.filter);
    cairo_set_source(cr.get(), pattern.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_surface_flush(pixels.get());
    return pixels;
}

} // namespace

void CGContext::paintSurface(CGRect rect, cairo_surface_t* surface, int width, int height, bool flipped, bool asMask,
                             const std::array<double, 4>& rgba, quartz::StretchCache* cache) {
    // A negative size is turned round first: x 10 with width -4 becomes x 6 with width 4.
    rect = CGRectStandardize(rect);
    // The reach check comes last because it counts a refusal; an empty rectangle is passed over
    // without counting.
    if (!canDraw() || !finitePositive(rect.size.width) || !finitePositive(rect.size.height) || !admitsRect(rect)) return;
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    // Leftover segments would join the rectangle that is clipped to below. The pending path is
    // lost here, so a caller who needs it draws inside withOwnPath.
    cairo_new_path(cr);
    // From here one unit is one bitmap pixel. Flipped, the origin moves to the far edge and y runs
    // backwards: with y 10 and height 20, the first row starts at 30 and the last ends at 10.
    cairo_translate(cr, rect.origin.x, flipped ? rect.origin.y + rect.size.height : rect.origin.y);
    cairo_scale(cr, rect.size.width / width, (flipped ? -1 : 1) * rect.size.height / height);
    const cairo_filter_t filter = cairoFilter(state().interpolation);
    owned::CairoPattern pattern = stretchedPattern(surface, filter);
    cairo_rectangle(cr, 0, 0, width, height);
    // The paint below has no bounds of its own and the pattern is padded, so this clip is what
    // holds the image to its rectangle.
    cairo_clip(cr);
    // Inside a transparency layer the device is the layer's own surface,
    // placed elsewhere: such draws are filtered each time.
    if (cache && cairo_get_group_target(cr) == surface_.get() && combinesStoredSamples(state().blendMode)) {
        // Drawn this way before: its filtered pixels, placed where they were
        // made, under the same clip, blend and alpha.
        if (auto draw = keepableDraw(cr, filter, width_, height_)) {
            // If null comes back, transform and pattern are untouched and the draw filters the
            // bitmap itself.
            if (auto kept = cache->pixelsFor(*draw, [&] { return renderStretched(surface, *draw); })) {
                // The kept pixels are already in device space. The clip does not move with the
                // transform, so it still bounds the draw.
                cairo_identity_matrix(cr);
                // Padded as the bitmap is: the draw is as unbounded as before,
                // which operators that clear outside their source see.
                pattern.reset(cairo_pattern_create_for_surface(kept.get()));
                cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
            }
        }
    }
    // As a mask only the bitmap's alpha counts: it sets how much of the colour goes through.
    // Otherwise the bitmap is the source and only the context's alpha is applied.
    if (asMask) {
        useColor(rgba);
        cairo_mask(cr, pattern.get());
    } else {
        cairo_set_source(cr, pattern.get());
        applyBlendMode();
        cairo_paint_with_alpha(cr, state().alpha);
    }
    // Takes back the clip, transform, source and operator set for this draw.
    cairo_restore(cr);
    didDraw();
}

void CGContext::drawImage(CGRect rect, const CGImage& image, bool flipped) {
    // Declared before the surface so that it is destroyed after it, since the surface may point
    // into it.
    std::vector<uint8_t> storage;
    auto surface = surfaceOf(image, storage);
    paintSurface(rect, surface.get(), image.width(), image.height(), flipped, false, {}, &image.stretchCache());
}

void CGContext::fillImageMask(CGRect rect, const CGImage& image, const std::array<double, 4>& rgba) {
    std::vector<uint8_t> storage;
    auto surface = surfaceOf(image, storage);
    // Masks pass no cache, so they are filtered at each draw.
    paintSurface(rect, surface.get(), image.width(), image.height(), false, true, rgba, nullptr);
}

void CGContext::clearRect(CGRect rect) {
    rect = CGRectStandardize(rect);
    if (!canDraw() || !admitsRect(rect)) return;
    cairo_t* cr = cr_.get();
    // The save keeps the clearing operator from reaching later draws. Colour, alpha and blend mode
    // play no part in a clear.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
    cairo_restore(cr);
    didDraw();
}

void CGContext::beginTransparencyLayer() {
    // The alpha is set aside and applied once to the finished layer. At alpha 0.5, two overlapping
    // opaque shapes then show 0.5 where they overlap, where separate draws would build up to 0.75.
    layerAlphas_.push_back(state().alpha);
    save();
    state().alpha = 1;
    state().blendMode = kCGBlendModeNormal;
    // The group opens inside the saved state, so endTransparencyLayer has to pop the group first
    // and restore after it.
    cairo_push_group(cr_.get());
}

void CGContext::endTransparencyLayer() {
    // An end without a begin is ignored; popping a group that was never pushed would put cairo
    // into an error state.
    if (layerAlphas_.empty()) return;
    owned::CairoPattern group(cairo_pop_group(cr_.get()));
    // Brings back the blend mode from before the layer, which now combines the layer as a whole
    // with what lies under it.
    restore();
    double alpha = layerAlphas_.back();
    layerAlphas_.pop_back();
    // Tested only after group, state and alpha have been popped, so the stacks stay balanced even
    // when nothing is painted.
    if (!canDraw()) return;
    cairo_save(cr_.get());
    cairo_set_source(cr_.get(), group.get());
    applyBlendMode();
    cairo_paint_with_alpha(cr_.get(), alpha);
    cairo_restore(cr_.get());
    didDraw();
}

void CGContext::didDraw() {
    // Without an external buffer the surface already holds the result and there is nothing to
    // copy. With one, the whole bitmap is copied after each draw, however small the shape.
    if (!external_) return;
    // cairo may hold back drawing; a flush is needed before its pixels are read directly.
    cairo_surface_flush(surface_.get());
    const uint8_t* pixels = cairo_image_surface_get_data(surface_.get());
    int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = 0; y < height_; ++y) {
        const uint8_t* in = pixels + static_cast<size_t>(y) * stride;
        uint8_t* out = external_ + static_cast<size_t>(y) * externalBytesPerRow_;
        if (alphaOnly_) {
            std::memcpy(out, in, static_cast<size_t>(width_));
            continue;
        }
        for (int x = 0; x < width_; ++x) {
            const auto& o = externalOffsets_;
            out[x * 4 + o[0]] = in[x * 4 + CGImage::kRed];
            out[x * 4 + o[1]] = in[x * 4 + CGImage::kGreen];
            out[x * 4 + o[2]] = in[x * 4 + CGImage::kBlue];
            // cairo leaves the fourth byte of RGB24 undefined, so the caller gets a fixed 255.
            out[x * 4 + o[3]] = externalSkipsAlpha_ ? 255 : in[x * 4 + CGImage::kAlpha];
        }
    }
}

objc::Ref<CGImage> CGContext::makeImage() {
    cairo_surface_flush(surface_.get());
    const uint8_t* pixels = cairo_image_surface_get_data(surface_.get());
    int stride = cairo_image_surface_get_stride(surface_.get());
    cairo_format_t format = cairo_image_surface_get_format(surface_.get());
    // The image gets its own packed copy, so later drawing does not change it. Rows are copied one
    // by one because the surface's stride may be wider than 4 bytes a pixel.
    std::vector<uint8_t> out = CGImage::storage(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const uint8_t* in = pixels + static_cast<size_t>(y) * stride;
        uint8_t* row = out.data() + static_cast<size_t>(y) * width_ * 4;
        if (format == CAIRO_FORMAT_A8) {
            // An alpha-only bitmap becomes black of that coverage.
            std::memset(row, 0, static_cast<size_t>(width_) * 4);
            for (int x = 0; x < width_; ++x) row[x * 4 + CGImage::kAlpha] = in[x];
            continue;
        }
        std::memcpy(row, in, static_cast<size_t>(width_) * 4);
        // The unused byte of RGB24 would otherwise be read as alpha, so it is set to opaque.
        if (format == CAIRO_FORMAT_RGB24)
            for (int x = 0; x < width_; ++x) row[x * 4 + CGImage::kAlpha] = 255;
    }
    return CGImage::create(width_, height_, std::move(out), width_ * 4);
}

void* CGContext::bitmapData() {
    // didDraw has already brought this buffer up to date. In the other case the pointer leads into
    // the surface itself, after a flush.
    if (external_) return external_;
    cairo_surface_flush(surface_.get());
    return cairo_image_surface_get_data(surface_.get());
}

void CGContext::withOwnPath(const std::function<void()>& draw) {
    // The copy is in user coordinates and is added back under the transform then in force, so
    // `draw` must leave the transform as it found it.
    owned::CairoPath pending(cairo_copy_path(cr_.get()));
    bool pendingRefused = pathRefused_;
    beginPath();
    draw();
    // Drops whatever path `draw` left behind. This also clears the refusal mark, which is why the
    // saved mark is put back last.
    beginPath();
    cairo_append_path(cr_.get(), pending.get());
    pathRefused_ = pendingRefused;
}
