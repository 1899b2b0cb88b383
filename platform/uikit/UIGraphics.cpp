/*
 * Keeps a stack of drawing contexts for each thread and sends the fill and clip shorthands to the
 * one on top. Image contexts and pushed contexts share that stack, and a flag on each entry lets
 * either kind of pop remove its own kind and leave the other in place. Begin and end, and push and
 * pop, must therefore nest like brackets.
 */
#include "uikit/UIGraphics.h"

#include <atomic>
#include <vector>

namespace {

struct ContextEntry {
    objc::Ref<CGContext> context;  // null for an image context begun with an invalid size
    bool isImageContext = false;
};

// Each thread draws into its own stack of contexts, as on the platform.
std::vector<ContextEntry>& contextStack() {
    thread_local std::vector<ContextEntry> stack;
    return stack;
}

// Shared by all threads, unlike the stacks. Relaxed order is enough because the number guards no
// other data.
std::atomic<double> imageScale{1.0};

} // namespace

double uikit::defaultImageScale() { return imageScale.load(std::memory_order_relaxed); }
void uikit::setDefaultImageScale(double scale) {
    // Zero, a negative number or NaN leaves the old scale in place.
    if (scale > 0) imageScale.store(scale, std::memory_order_relaxed);
}

CGContext* UIGraphicsGetCurrentContext() {
    auto& stack = contextStack();
    return stack.empty() ? nullptr : stack.back().context.get();
}

void UIGraphicsPushContext(CGContext* context) { contextStack().push_back({context, false}); }

void UIGraphicsPopContext() {
    auto& stack = contextStack();
    if (!stack.empty() && !stack.back().isImageContext) stack.pop_back();
}

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale) {
    if (scale == 0) scale = uikit::defaultImageScale();
    contextStack().push_back({CGContext::createImageContext(size, scale, opaque), true});
}

void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1.0); }

objc::Ref<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
    auto& stack = contextStack();
    if (stack.empty() || !stack.back().isImageContext || !stack.back().context) return nullptr;
    CGContext* context = stack.back().context.get();
    return UIImage::withCGImage(context->makeImage(), context->scale());
}

void UIGraphicsEndImageContext() {
    auto& stack = contextStack();
    if (!stack.empty() && stack.back().isImageContext) stack.pop_back();
}

void UIRectFill(CGRect rect) { CGContextFillRect(UIGraphicsGetCurrentContext(), rect); }

void UIRectFillUsingBlendMode(CGRect rect, CGBlendMode mode) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    // Save and restore keep the blend mode from leaking into later drawing on the same context.
    context->save();
    context->state().blendMode = mode;
    CGContextFillRect(context, rect);
    context->restore();
}

void UIRectClip(CGRect rect) { CGContextClipToRect(UIGraphicsGetCurrentContext(), rect); }
