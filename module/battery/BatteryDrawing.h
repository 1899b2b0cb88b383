#pragma once
// The battery gauge's pictures as pure drawing, apart from the view that
// shows them: the silhouette (a body with an optional contact tip on top)
// as a mask image, and the lightning bolt.

#include "objc/Ref.h"
#include "quartz/CGGeometry.h"

class UIBezierPath;
class UIColor;
class UIImage;

namespace battery {

// The body's rectangle and the tip's frame of a gauge with these bounds:
// the tip spans about the middle third of the width, then a small gap,
// then the body down to the bottom edge.
struct Silhouette {
    CGRect body;
    CGRect tip;
};
Silhouette silhouetteWithTip(CGRect bounds);

// The contact tip in `frame`: a cap with a flat top and bottom and rounded
// shoulders.
objc::Ref<UIBezierPath> tipPathIn(CGRect frame);

// The silhouette filled in black on clear, at the screen's scale, with the
// paths it was drawn from (no tip path when drawn without one).
struct BatteryMask {
    objc::Ref<UIImage> image;
    objc::Ref<UIBezierPath> body;
    objc::Ref<UIBezierPath> tip;
};
BatteryMask drawBatteryMask(CGRect bounds, double cornerRadius, bool withTip);

// The bolt, filled and stroked in `color`, 256 by 512 points.
objc::Ref<UIImage> drawBoltImage(UIColor* color);

} // namespace battery
