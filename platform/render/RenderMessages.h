#pragma once
// The message the compositor adds to layers: -[CALayer renderInContext:]
// draws the layer and its sublayers (the model values) into a context, in
// the layer's own space at the context's current transform.

#include "objc/Message.h"
#include "quartz/CGContext.h"

namespace sdk {
inline const objc::Message<void(CGContext*)> renderInContext{"renderInContext:"};
} // namespace sdk
