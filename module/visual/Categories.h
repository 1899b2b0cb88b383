#pragma once
// The visual utilities as the platform sees them: the module's utility
// classes (HalvaneUtils, SingletonCIContext) and the categories it adds to
// UIColor, UIImage and UIFont, whose bodies are the functions of this
// folder. Registered once when the module loads.

namespace visual {

void registerUtilities();

} // namespace visual
