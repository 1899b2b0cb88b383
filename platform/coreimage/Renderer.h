#pragma once
// Renders a rectangle of a recipe into a new bitmap.

#include "coreimage/Recipe.h"
#include "objc/Ref.h"
#include "quartz/CGImage.h"

namespace coreimage {

// The pixels of `rect` (rounded out to whole pixels), the bitmap's top row
// being the rectangle's top. Null, with a log line, for an empty or
// infinite rectangle or one too large to allocate.
objc::Ref<CGImage> render(const Recipe& recipe, CGRect rect);

} // namespace coreimage
