#pragma once
// UIImage (BlurredFrame): the artwork background's blur, colour controls
// and tint in one Core Image chain, and scaling to a height or a size.

#include "quartz/CGGeometry.h"
#include "uikit/UIColor.h"
#include "uikit/UIImage.h"

namespace visual {

// Colour controls, three Gaussian blurs of `radius` and a colour-dodge of
// the result over the tint, rendered over the image's own pixel rectangle:
// an image of the same pixel size at scale 1, upright. The picture fades
// towards transparent at its borders (outside it counts as transparent);
// an opaque tint makes it opaque. Nil for an image without a bitmap.
objc::Ref<UIImage> blurredImageWithTint(UIImage* image, UIColor* tint, double radius, double saturation,
                                        double brightness, double contrast);

// The image stretched to `height` points with its aspect ratio kept, at
// scale 1; computed in single precision, as the artwork view expects.
objc::Ref<UIImage> imageScaledToHeight(UIImage* image, float height);
// The image stretched into a non-opaque bitmap of `size` points at the
// screen's scale.
objc::Ref<UIImage> imageScaledToSize(UIImage* image, CGSize size);

// Adds the functions above to UIImage as instance methods:
// blurredImageWithTint:blurRadius:blurSaturation:blurBrightness:blurContrast:,
// imageScaledToHeight:, imageScaledToSize:.
void addBlurredFrameCategory();

} // namespace visual
