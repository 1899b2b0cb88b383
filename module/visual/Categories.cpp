/*
 * Runs the registration of utility classes and categories once per process; callers arriving
 * meanwhile wait until it has finished.
 */
#include "visual/Categories.h"

#include "visual/BlurredFrame.h"
#include "visual/ColorFromHex.h"
#include "visual/CustomFont.h"
#include "visual/DominantColor.h"
#include "visual/HalvaneUtils.h"
#include "visual/LegibleColor.h"
#include "visual/SingletonCIContext.h"
#include "visual/Trim.h"

#include <mutex>

namespace visual {

void registerUtilities() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Called for its side effect: the first call defines the class and attaches its methods.
        HalvaneUtils::staticClass();
        SingletonCIContext::staticClass();
        addColorFromHexCategory();
        addLegibleColorCategory();
        addBlurredFrameCategory();
        addDominantColorCategory();
        addTrimCategory();
        addCustomFontCategory();
    });
}

} // namespace visual
