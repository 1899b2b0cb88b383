/*
 * Picks the platform's dark or light text colour from a weighted brightness of the background, and
 * adds that choice to UIColor.
 */
#include "visual/LegibleColor.h"

#include "visual/Category.h"
#include "visual/VisualMessages.h"

#include "uikit/UIGraphicsMessages.h"

namespace visual {

objc::Ref<UIColor> legibleColorForColor(UIColor* background) {
    double red = 0, green = 0, blue = 0, alpha = 0;
    objc::send(background, sdk::getRedGreenBlueAlpha, &red, &green, &blue, &alpha);
    // The weights sum to 1000, so components from 0 to 1 give 0 to 255: pure green gives 149.685
    // and dark text, pure red 76.245 and light text.
    double brightness = (red * 255 * 299 + green * 255 * 587 + blue * 255 * 114) / 1000;
    // A NaN brightness compares false and so reads as dark.
    if (brightness >= 128) return objc::send(UIColor::staticClass(), sdk::darkTextColor);
    return objc::send(UIColor::staticClass(), sdk::lightTextColor);
}

void addLegibleColorCategory() {
    addCategoryMethod(UIColor::staticClass()->metaclass(), messages::legibleColorForColor,
                      +[](objc::id, objc::SEL, UIColor* background) { return legibleColorForColor(background); });
}

} // namespace visual
