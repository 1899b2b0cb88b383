#pragma once
// UIColor (legibleColor): the platform's dark or light text colour,
// whichever stays readable on a background colour.

#include "uikit/UIColor.h"

namespace visual {

// darkTextColor on backgrounds whose perceived brightness is at least 128
// of 255, lightTextColor on darker ones (and on colours without RGB
// components); the background's alpha plays no part.
objc::Ref<UIColor> legibleColorForColor(UIColor* background);

// Adds legibleColorForColor: to UIColor as a class method.
void addLegibleColorCategory();

} // namespace visual
