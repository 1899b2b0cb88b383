#include "render/Compositor.h"
#include "render/RenderMessages.h"
#include "uikit/CALayer.h"
#include "uikit/UIView.h"

namespace {

void renderInContextImp(objc::id self, objc::SEL, CGContext* context) {
    render::Compositor(std::nullopt).drawTree(static_cast<CALayer*>(self), context);
}

// Layers answer renderInContext: as soon as the compositor is loaded, as
// they do on the platform where both live in one framework.
[[gnu::constructor]] void addRenderInContext() {
    objc::addMethod(CALayer::staticClass(), sdk::renderInContext, &renderInContextImp);
}

} // namespace
