#pragma once
// The compositor: draws a layer tree into a context the way the platform
// composites it. For each layer, back to front: its shadow (the blurred
// coverage of everything the layer draws), its background in its corner
// radius (a backdrop layer first blurs what lies behind it), its contents
// image and the view's own drawing (drawRect:), its
// sublayers (clipped to the rounded bounds when it masks to bounds), its
// border; all of it cut by the mask layer and faded as one group by the
// layer's opacity. Layers are those of the views, in subview order, plus
// mask layers.

#include "quartz/CGContext.h"
#include "quartz/CGGeometry.h"
#include "render/Presentation.h"

#include <cairo.h>

#include <functional>
#include <optional>

class CABackdropLayer;
class CALayer;
class UIView;

namespace render {

struct ShadowSpread;

class Compositor {
public:
    // `time`: the media time of the presentation to draw; none draws the
    // model. `giveUp`, when given, is asked before each layer: once it
    // answers true nothing more is drawn.
    explicit Compositor(std::optional<double> time, std::function<bool()> giveUp = {})
        : time_(time), giveUp_(std::move(giveUp)) {}

    // Draws `layer` in its own space (its bounds' origin at the context's
    // current origin, its position and transform ignored), as a root is
    // drawn and as renderInContext: draws.
    void drawTree(CALayer* layer, CGContext* context);
    // The same without the layer's own opacity and shadow: the picture a
    // cross dissolve of the layer blends, which the layer's opacity then
    // fades as a whole.
    void drawPicture(CALayer* layer, CGContext* context);
    // Whether drawing stopped because `giveUp` said so.
    bool gaveUp() const { return gaveUp_; }

private:
    // A context drawn into and where its pixels sit in the device space
    // that every matrix below maps to.
    struct Target {
        CGContext* context;
        double originX = 0, originY = 0;
    };

    void drawRoot(CALayer* layer, CGContext* context, bool faded);
    void drawLayer(CALayer* layer, const cairo_matrix_t& parent, const Target& target);
    void drawFaded(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m, const Target& target);
    void drawWithShadow(CALayer* layer, const LayerPresentation& shown, const ShadowSpread& spread,
                        const cairo_matrix_t& m, const Target& target);
    // Everything the layer draws, masked: what opacity and the shadow act on.
    void drawComposite(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m, const Target& target);
    void drawContent(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m, const Target& target);
    // A backdrop layer's first step: what lies behind its rounded bounds,
    // blurred, in place of itself.
    void drawBackdrop(const CABackdropLayer& backdrop, const LayerPresentation& shown, const cairo_matrix_t& m,
                      const Target& target);
    void drawOwnPicture(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m, const Target& target);
    void drawOldContents(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m, const Target& target);
    void drawDissolve(const Dissolve& dissolve, const Target& target, const std::function<void()>& drawOld,
                      const std::function<void()>& drawNew);
    // The device-space box the layer and its sublayers can draw into.
    CGRect deviceExtent(CALayer* layer, const LayerPresentation& shown, const cairo_matrix_t& m);

    static void setMatrix(const Target& target, const cairo_matrix_t& m);
    // Clips to a device-space box, so the groups pushed inside it hold
    // only the pixels the layer can touch rather than the whole target.
    static void clipToDeviceBox(const Target& target, CGRect box);

    // Asks giveUp_, and remembers a yes.
    bool givingUp();

    std::optional<double> time_;
    std::function<bool()> giveUp_;
    bool gaveUp_ = false;
    CGRect canvas_;  // the outermost target's pixels, in device space
};

} // namespace render
