#pragma once
// The messages of the module's own utility classes (HalvaneUtils,
// SingletonCIContext). They live in their own namespace so that they never
// meet a platform or host constant of the same selector.

#include "coreimage/CIContext.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "objc/Message.h"
#include "quartz/CGGeometry.h"
#include "uikit/UIColor.h"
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

} // namespace visual::messages
