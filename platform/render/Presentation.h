#pragma once
// What a layer shows at a moment: its model values, or, while recorded
// animations run, the values in between. Geometry, opacity, colours,
// corner radius, border and shadow are interpolated from each record's
// start value to the model value; a change of contents, and a transition
// of a container, become a cross dissolve of the old content into the new.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"

#include <array>
#include <optional>

class CALayer;

namespace render {

// A straight (not premultiplied) sRGB colour; none for a nil colour.
using Rgba = std::optional<std::array<double, 4>>;

struct Dissolve {
    // The content shown before the change (a UIImage or a CGImage), or
    // null: the new content then fades in over nothing.
    objc::Ref<objc::Object> oldContents;
    // Where the old content goes in the layer's bounds space, when it is
    // a picture of the layer taken with its own placement; otherwise it
    // fills the bounds (an image view's by its content mode).
    std::optional<CGRect> oldRect;
    double progress = 1;  // how much of the new content shows
    // A transition dissolves the whole container (its subviews too); a
    // change of contents only the layer's own picture.
    bool wholeTree = false;
};

struct LayerPresentation {
    CGRect bounds;
    CGPoint position;
    CGPoint anchorPoint{0.5, 0.5};
    CGAffineTransform transform;
    double opacity = 1;
    bool hidden = false;
    Rgba backgroundColor;
    double cornerRadius = 0;
    bool masksToBounds = false;
    double borderWidth = 0;
    Rgba borderColor;
    Rgba shadowColor;
    double shadowOpacity = 0;
    double shadowRadius = 3;
    CGSize shadowOffset{0, -3};
    std::optional<Dissolve> dissolve;

    bool showsShadow() const { return shadowOpacity > 0 && shadowColor && (*shadowColor)[3] > 0; }
};

// The layer's model values (`time` empty), or its presentation at media
// time `time`.
LayerPresentation presentationOf(CALayer* layer, std::optional<double> time);

} // namespace render
