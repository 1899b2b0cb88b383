#pragma once
// HalvaneUtils: the module's process-wide utility object of image and text
// helpers. It keeps no state; its one shared instance is made on first use.
//
// Not built: `setWallpaperWithImage:withMode:` (it saves the device
// wallpaper through a photo-library controller that does not exist here).

#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"
#include "uikit/UIColor.h"
#include "uikit/UIImage.h"
#include "uikit/UIView.h"

class HalvaneUtils final : public objc::Object {
public:
    static objc::Class* staticClass();
    // [HalvaneUtils sharedInstance]
    static objc::Ref<HalvaneUtils> sharedInstance();

    // The image's silhouette in `color`: every pixel takes the colour's RGB,
    // its alpha times the colour's alpha; same point size, screen scale.
    objc::Ref<UIImage> tintImage(UIImage* image, UIColor* color) const;
    // The image stretched over `size` points, non-opaque, screen scale.
    objc::Ref<UIImage> imageWithImage(UIImage* image, CGSize size) const;
    // A white filled ellipse inscribed in `size` points, non-opaque, screen
    // scale.
    objc::Ref<UIImage> circleWithSize(CGSize size) const;
    // A picture of the view: its layer tree rendered over its bounds into a
    // bitmap at the screen's scale, opaque when the view is. Nil for a nil
    // view or empty bounds.
    objc::Ref<UIImage> imageWithView(UIView* view) const;
    // One to five strings joined by line feeds; "" for any other count.
    objc::Ref<NSString> multilineStringFromArray(NSArray* strings) const;
    // The font files (.ttf, .otf, .ttc, .otc, exactly so) anywhere under the
    // device directory, as paths relative to it, sorted. The directory is
    // walked by path: the process's working directory is not the module's
    // to change.
    objc::Ref<NSArray> customFontsInDirectory(NSString* directory) const;

    HalvaneUtils() = default;
};
