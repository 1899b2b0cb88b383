#pragma once
// Drawing contexts over cairo image surfaces.
//
// Two kinds exist, as on the platform: image contexts made for UIKit
// (origin at the top left, y down, `scale` pixels per point, always in the
// platform pixel format) and bitmap contexts made with
// CGBitmapContextCreate (origin at the bottom left, y up, one unit per
// pixel, in the caller's memory and byte layout). CGContextDrawImage draws
// the image upright in a y-up space, so in a UIKit context it appears
// upside down, as it does on the device; UIKit's own image drawing flips it
// back.
//
// The fill and stroke colours, the global alpha and the blend mode are
// saved and restored with the rest of the graphics state.

#include "foundation/LibraryPointers.h"
#include "objc/Runtime.h"
#include "quartz/CGColor.h"
#include "quartz/CGGeometry.h"
#include "quartz/CGImage.h"
#include "quartz/CGPath.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

enum CGBlendMode : int {
    kCGBlendModeNormal, kCGBlendModeMultiply, kCGBlendModeScreen, kCGBlendModeOverlay, kCGBlendModeDarken,
    kCGBlendModeLighten, kCGBlendModeColorDodge, kCGBlendModeColorBurn, kCGBlendModeSoftLight, kCGBlendModeHardLight,
    kCGBlendModeDifference, kCGBlendModeExclusion, kCGBlendModeHue, kCGBlendModeSaturation, kCGBlendModeColor,
    kCGBlendModeLuminosity, kCGBlendModeClear, kCGBlendModeCopy, kCGBlendModeSourceIn, kCGBlendModeSourceOut,
    kCGBlendModeSourceAtop, kCGBlendModeDestinationOver, kCGBlendModeDestinationIn, kCGBlendModeDestinationOut,
    kCGBlendModeDestinationAtop, kCGBlendModeXOR, kCGBlendModePlusDarker, kCGBlendModePlusLighter,
};

enum CGLineJoin : int { kCGLineJoinMiter = 0, kCGLineJoinRound = 1, kCGLineJoinBevel = 2 };
enum CGLineCap : int { kCGLineCapButt = 0, kCGLineCapRound = 1, kCGLineCapSquare = 2 };

// CGBitmapInfo: the alpha layout in the low bits, the byte order above.
enum CGImageAlphaInfo : uint32_t {
    kCGImageAlphaNone = 0, kCGImageAlphaPremultipliedLast = 1, kCGImageAlphaPremultipliedFirst = 2,
    kCGImageAlphaLast = 3, kCGImageAlphaFirst = 4, kCGImageAlphaNoneSkipLast = 5, kCGImageAlphaNoneSkipFirst = 6,
    kCGImageAlphaOnly = 7,
};
inline constexpr uint32_t kCGBitmapAlphaInfoMask = 0x1F;
inline constexpr uint32_t kCGBitmapByteOrderMask = 0x7000;
inline constexpr uint32_t kCGBitmapByteOrderDefault = 0 << 12;
inline constexpr uint32_t kCGBitmapByteOrder32Little = 2 << 12;
inline constexpr uint32_t kCGBitmapByteOrder32Big = 4 << 12;

// Only device RGB exists; the colour-space argument of bitmap contexts
// says "colour" (non-null) or "alpha only" (null).
class CGColorSpace final : public objc::Object {
public:
    static objc::Class* staticClass();
};
using CGColorSpaceRef = CGColorSpace*;
objc::Ref<CGColorSpace> CGColorSpaceCreateDeviceRGB();

class CGContext final : public objc::Object {
public:
    static objc::Class* staticClass();

    // A UIKit image context of size points at `scale`: the bitmap is
    // ceil(width * scale) x ceil(height * scale) pixels. Opaque contexts
    // start black and give images without transparency; others start
    // transparent. Null (with a log line) for an empty or unrepresentably
    // large size.
    static objc::Ref<CGContext> createImageContext(CGSize size, double scale, bool opaque);
    // CGBitmapContextCreate; null (with a log line) for a layout that is not
    // 8-bit RGB with (premultiplied or skipped) alpha or 8-bit alpha only.
    static objc::Ref<CGContext> createBitmap(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                             size_t bytesPerRow, bool hasColor, uint32_t bitmapInfo);

    cairo_t* cairo() const { return cr_.get(); }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // Pixels per unit of the base user space (the UIKit scale).
    double scale() const { return scale_; }

    struct State {
        std::array<double, 4> fill{0, 0, 0, 1};
        std::array<double, 4> stroke{0, 0, 0, 1};
        double alpha = 1;
        CGBlendMode blendMode = kCGBlendModeNormal;
        int interpolation = 0;  // CGInterpolationQuality
        // A transform that scales to nothing: drawing shows nothing until
        // the state is restored (cairo cannot hold such a matrix).
        bool degenerate = false;
    };
    State& state() { return states_.back(); }
    void save();
    void restore();

    // The path being built. Shapes are taken in user space and refused
    // when a point lies beyond what the device space can hold
    // (DeviceReach.h): the whole path is then filled, stroked or clipped
    // to as nothing, so no such coordinate reaches cairo.
    void beginPath();
    void addPath(const CGPath& path);
    void moveTo(CGPoint point);
    void lineTo(CGPoint point);
    void closePath();
    // Fills, strokes or clips to the path with the state's colour and
    // clears the path. A refused path fills and strokes nothing and clips
    // everything away; so does a stroke whose pen is too wide to reach.
    void fillPath(bool evenOdd = false);
    void strokePath();
    void clipToPath(bool evenOdd = false);
    // For code drawing with cairo itself: whether `rect` (in user space)
    // lies within reach, or a pen of the current line width does; a
    // refusal is counted.
    bool admitsRect(CGRect rect);
    bool admitsPen();
    // Text: glyphs of `emSize` points (DeviceReach.h's kLargestGlyph).
    bool admitsGlyphs(double emSize);
    // The drawing refused since the last take: the compositor reports it
    // once per layer. Refusals nobody took are logged when the context
    // goes away.
    int takeRefusals() { return std::exchange(refusals_, 0); }
    // Runs `draw` on an empty path of its own, then puts back the path
    // being built: the rectangle and ellipse calls leave it untouched.
    void withOwnPath(const std::function<void()>& draw);
    // Draws the bitmap stretched into `rect`; `flipped` draws it upright in a
    // y-up space (CGContextDrawImage), otherwise upright in a y-down one.
    void drawImage(CGRect rect, const CGImage& image, bool flipped);
    // Fills the bitmap's alpha, stretched into `rect`, with `rgba`: how a
    // template image is drawn in its tint colour.
    void fillImageMask(CGRect rect, const CGImage& image, const std::array<double, 4>& rgba);
    void clearRect(CGRect rect);
    // Sets the source to `rgba` with the global alpha applied and the
    // operator of the blend mode (for code that draws with cairo itself,
    // such as text).
    void useColor(const std::array<double, 4>& rgba);
    // Everything drawn until the matching end is composited as one group
    // with the global alpha of the moment it began.
    void beginTransparencyLayer();
    void endTransparencyLayer();
    // Code drawing with cairo directly reports that it drew, so a bitmap in
    // the caller's own byte layout is brought up to date.
    void didDraw();
    // False while the transform scales to nothing.
    bool canDraw() { return !state().degenerate; }
    // Applies `t` to the user space (first `t`, then the current transform).
    void concat(const CGAffineTransform& t);

    // CGBitmapContextCreateImage: a copy of the pixels in the platform format.
    objc::Ref<CGImage> makeImage();
    // The caller's memory, or the context's own when it was given none.
    void* bitmapData();

    CGContext() = default;
    ~CGContext() override;

private:
    void refuse() { ++refusals_; }

    void applyBlendMode();
    // `cache`, where given, keeps the filtered pixels of a draw that repeats.
    void paintSurface(CGRect rect, cairo_surface_t* surface, int width, int height, bool flipped, bool asMask,
                      const std::array<double, 4>& rgba, quartz::StretchCache* cache);

    owned::CairoSurface surface_;
    owned::CairoContext cr_;
    std::vector<State> states_{State{}};
    std::vector<double> layerAlphas_;
    int width_ = 0, height_ = 0;
    double scale_ = 1;
    bool opaque_ = false;
    // Set for bitmap contexts whose memory is not cairo's own layout.
    uint8_t* external_ = nullptr;
    size_t externalBytesPerRow_ = 0;
    std::array<int, 4> externalOffsets_{};  // byte of red, green, blue, alpha; -1 for none
    bool externalSkipsAlpha_ = false;
    bool alphaOnly_ = false;
    std::vector<uint8_t> ownExternal_;
    bool pathRefused_ = false;
    int refusals_ = 0;
};

using CGContextRef = CGContext*;

// The platform's context functions; each tolerates a null context.
void CGContextSaveGState(CGContext* c);
void CGContextRestoreGState(CGContext* c);
void CGContextSetRGBFillColor(CGContext* c, double r, double g, double b, double a);
void CGContextSetRGBStrokeColor(CGContext* c, double r, double g, double b, double a);
void CGContextSetFillColorWithColor(CGContext* c, const CGColor* color);
void CGContextSetStrokeColorWithColor(CGContext* c, const CGColor* color);
void CGContextSetGrayFillColor(CGContext* c, double white, double a);
void CGContextSetAlpha(CGContext* c, double alpha);
void CGContextSetBlendMode(CGContext* c, CGBlendMode mode);
void CGContextSetLineWidth(CGContext* c, double width);
void CGContextSetLineJoin(CGContext* c, CGLineJoin join);
void CGContextSetLineCap(CGContext* c, CGLineCap cap);
void CGContextSetShouldAntialias(CGContext* c, bool antialias);
void CGContextSetInterpolationQuality(CGContext* c, int quality);  // 0 default, 1 none, 2 low, 3 high, 4 medium
void CGContextTranslateCTM(CGContext* c, double tx, double ty);
void CGContextScaleCTM(CGContext* c, double sx, double sy);
void CGContextRotateCTM(CGContext* c, double angle);
void CGContextConcatCTM(CGContext* c, CGAffineTransform t);
CGAffineTransform CGContextGetCTM(CGContext* c);
void CGContextBeginPath(CGContext* c);
void CGContextAddPath(CGContext* c, const CGPath* path);
void CGContextAddRect(CGContext* c, CGRect rect);
void CGContextAddEllipseInRect(CGContext* c, CGRect rect);
void CGContextMoveToPoint(CGContext* c, double x, double y);
void CGContextAddLineToPoint(CGContext* c, double x, double y);
void CGContextClosePath(CGContext* c);
void CGContextFillPath(CGContext* c);
void CGContextEOFillPath(CGContext* c);
void CGContextStrokePath(CGContext* c);
void CGContextClip(CGContext* c);
void CGContextEOClip(CGContext* c);
void CGContextFillRect(CGContext* c, CGRect rect);
void CGContextStrokeRect(CGContext* c, CGRect rect);
void CGContextFillEllipseInRect(CGContext* c, CGRect rect);
void CGContextClearRect(CGContext* c, CGRect rect);
void CGContextClipToRect(CGContext* c, CGRect rect);
void CGContextDrawImage(CGContext* c, CGRect rect, const CGImage* image);
void CGContextBeginTransparencyLayer(CGContext* c);
void CGContextEndTransparencyLayer(CGContext* c);

objc::Ref<CGContext> CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                           size_t bytesPerRow, const CGColorSpace* space, uint32_t bitmapInfo);
objc::Ref<CGImage> CGBitmapContextCreateImage(CGContext* c);
void* CGBitmapContextGetData(CGContext* c);
inline size_t CGBitmapContextGetWidth(CGContext* c) { return c ? c->pixelWidth() : 0; }
inline size_t CGBitmapContextGetHeight(CGContext* c) { return c ? c->pixelHeight() : 0; }
