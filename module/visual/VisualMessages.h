#pragma once
// The messages of the module's own utility classes (HalvaneUtils,
// SingletonCIContext) and of the categories it adds to the platform's
// colour, image and font classes. They live in their own namespace so that
// they never meet a platform or host constant of the same selector.

#include "coreimage/CIContext.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "objc/Message.h"
#include "quartz/CGGeometry.h"
#include "uikit/UIColor.h"
#include "uikit/UIFont.h"
#include "uikit/UIImage.h"
#include "uikit/UIView.h"

class HalvaneUtils;

namespace visual::messages {

using objc::Message;
using objc::Ref;

// SingletonCIContext: the class answers the shared context; instances
// carry it as an atomic property.
inline const Message<Ref<CIContext>()> context{"context"};
inline const Message<void(CIContext*)> setContext{"setContext:"};

// HalvaneUtils.
inline const Message<Ref<HalvaneUtils>()> sharedInstance{"sharedInstance"};  // class side
inline const Message<Ref<UIImage>(UIImage*, UIColor*)> tintImageWithColor{"tintImage:withColor:"};
inline const Message<Ref<UIImage>(UIImage*, CGSize)> imageWithImageScaledToSize{"imageWithImage:scaledToSize:"};
inline const Message<Ref<UIImage>(CGSize)> circleWithSize{"circleWithSize:"};
inline const Message<Ref<UIImage>(UIView*)> imageWithView{"imageWithView:"};
inline const Message<Ref<NSString>(NSArray*)> multilineStringFromArray{"multilineStringFromArray:"};
inline const Message<Ref<NSArray>(NSString*)> customFontsInDirectory{"customFontsInDirectory:"};

// UIColor (ColorFromHex) and UIColor (legibleColor), class side.
inline const Message<Ref<UIColor>(int)> colorWithHex{"colorWithHex:"};
inline const Message<Ref<UIColor>(int, double)> colorFromHexWithAlpha{"colorFromHex:WithAlpha:"};
inline const Message<Ref<UIColor>(NSString*)> colorFromHexString{"colorFromHexString:"};
inline const Message<Ref<UIColor>(NSString*, double)> colorFromHexStringAlpha{"colorFromHexString:alpha:"};
inline const Message<bool(NSString*)> isValidHexString{"isValidHexString:"};
inline const Message<Ref<UIColor>(UIColor*)> legibleColorForColor{"legibleColorForColor:"};

// UIImage (BlurredFrame).
inline const Message<Ref<UIImage>(UIColor*, double, double, double, double)> blurredImageWithTint{
    "blurredImageWithTint:blurRadius:blurSaturation:blurBrightness:blurContrast:"};
inline const Message<Ref<UIImage>(float)> imageScaledToHeight{"imageScaledToHeight:"};
inline const Message<Ref<UIImage>(CGSize)> imageScaledToSize{"imageScaledToSize:"};

// UIImage (DominantColor).
inline const Message<Ref<UIColor>()> dominantColor{"dominantColor"};
inline const Message<Ref<UIColor>(CGPoint, NSString*)> colorAtPixelWithKey{"colorAtPixel:withKey:"};
inline const Message<Ref<UIColor>(int, int)> pixelColorAtXY{"pixelColoratX:atY:"};

// UIImage (Trim).
inline const Message<UIEdgeInsets(bool)> transparencyInsetsRequiringFullOpacity{"transparencyInsetsRequiringFullOpacity:"};
inline const Message<Ref<UIImage>()> imageByTrimmingTransparentPixels{"imageByTrimmingTransparentPixels"};
inline const Message<Ref<UIImage>(bool)> imageByTrimmingTransparentPixelsRequiringFullOpacity{
    "imageByTrimmingTransparentPixelsRequiringFullOpacity:"};

// UIFont (Custom), class side. Font files are named by device path.
inline const Message<bool()> deviceHasFullSupportForFontCollections{"deviceHasFullSupportForFontCollections"};
inline const Message<bool(NSString*)> registerFromURL{"registerFromURL:"};
inline const Message<Ref<NSArray>(NSString*)> registerFontFromURL{"registerFontFromURL:"};
inline const Message<Ref<UIFont>(NSString*, double)> customFontWithURLSize{"customFontWithURL:size:"};

} // namespace visual::messages
