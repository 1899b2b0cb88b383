#include "render/Compositor.h"
#include "uikit/UIScreen.h"
#include "uikit/UIView.h"
#include "uikit/UIViewAnimation.h"

#include <cmath>

namespace {

// The largest picture a dissolve takes, in screens' worth of pixels.
constexpr double kLargestPictureInScreens = 4;

// The container's presentation now, at the screen's scale. The bitmap
// starts on the device pixel where the bounds' origin falls, so that drawn
// back where the view is, its pixels land on the screen's own: a picture
// put back half a pixel off would blur thin text for the whole dissolve.
uikit::ViewPicture pictureOf(UIView* view) {
    if (!view) return {};
    CGRect bounds = view->bounds();
    if (!(bounds.size.width > 0 && bounds.size.height > 0)) return {};
    double scale = UIScreen::mainScreen()->scale();
    CGPoint origin = view->convertPointToView(bounds.origin, nullptr);
    double dx = origin.x * scale - std::floor(origin.x * scale), dy = origin.y * scale - std::floor(origin.y * scale);
    double columns = std::ceil(bounds.size.width * scale + dx), rows = std::ceil(bounds.size.height * scale + dy);
    // A container far larger than the screen (a setting no screen can
    // hold) would take a bitmap of gigabytes for a picture mostly out of
    // sight: it dissolves from nothing instead.
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    if (!(columns * rows <= kLargestPictureInScreens * screen.width * screen.height * scale * scale)) return {};
    // Half a pixel short of the whole pixels, which the context rounds up.
    objc::Ref<CGContext> context =
        CGContext::createImageContext({(columns - 0.5) / scale, (rows - 0.5) / scale}, scale, false);
    if (!context) return {};
    CGContextTranslateCTM(context.get(), dx / scale, dy / scale);
    render::Compositor(uikit::mediaTime()).drawPicture(view->layer(), context.get());
    CGRect placed = CGRectMake(bounds.origin.x - dx / scale, bounds.origin.y - dy / scale, columns / scale, rows / scale);
    return {context->makeImage(), placed};
}

// A transition keeps the picture it dissolves from as soon as the
// compositor is loaded, as renderInContext: does.
[[gnu::constructor]] void installTransitionPainter() { uikit::setTransitionPainter(&pictureOf); }

} // namespace
