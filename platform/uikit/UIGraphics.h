#pragma once
// UIKit's drawing entry points: a per-thread stack of current contexts and
// bitmap image contexts pushed onto it. A context begun with an invalid
// size is still pushed (as a null context) so that the matching end pops
// it; drawing into it does nothing and its image is nil.

#include "quartz/CGContext.h"
#include "quartz/CGGeometry.h"
#include "uikit/UIImage.h"

// The context drawing goes to, or null.
CGContext* UIGraphicsGetCurrentContext();
void UIGraphicsPushContext(CGContext* context);
void UIGraphicsPopContext();

// size in points; scale 0 means the main screen's scale.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);
// Non-opaque at scale 1.
void UIGraphicsBeginImageContext(CGSize size);
// The current image context's pixels as an image at its scale; nil when
// the current context is not an image context.
objc::Ref<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();

// Shorthands over the current context.
void UIRectFill(CGRect rect);
void UIRectFillUsingBlendMode(CGRect rect, CGBlendMode mode);
void UIRectClip(CGRect rect);

namespace uikit {
// The scale that image contexts and images loaded by name use when asked
// for the screen's; the main screen sets it when its scale is set.
double defaultImageScale();
void setDefaultImageScale(double scale);
} // namespace uikit
