#include "render/Compositor.h"
#include "uikit/UIScreen.h"
#include "uikit/UIView.h"
#include "uikit/UIViewAnimation.h"

namespace {

// The container's presentation now, at the screen's scale, in its bounds.
objc::Ref<objc::Object> pictureOf(UIView* view) {
    if (!view) return nullptr;
    objc::Ref<CGContext> context = CGContext::createImageContext(view->bounds().size, UIScreen::mainScreen()->scale(), false);
    if (!context) return nullptr;
    render::Compositor(uikit::mediaTime()).drawPicture(view->layer(), context.get());
    return context->makeImage();
}

// A transition keeps the picture it dissolves from as soon as the
// compositor is loaded, as renderInContext: does.
[[gnu::constructor]] void installTransitionPicture() { uikit::setTransitionPicture(&pictureOf); }

} // namespace
