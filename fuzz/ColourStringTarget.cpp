// Colour strings as users and settings files write them: the module's
// colorFromHexString: family, and the settings bundle's "#RRGGBB[:ALPHA]"
// notation the preferences provider decodes. Whatever the text, a colour
// comes back (or, for the settings notation, a refusal), and its
// components are numbers a drawing can use.

#include "visual/ColorFromHex.h"
#include "simhost/libraries/SettingsColor.h"

#include "foundation/NSString.h"
#include "uikit/UIColor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void requireDrawable(const UIColor* colour, const char* what) {
    bool drawable = colour;
    for (double component : {colour ? colour->red() : 0, colour ? colour->green() : 0, colour ? colour->blue() : 0,
                             colour ? colour->alpha() : 0})
        drawable = drawable && std::isfinite(component) && component >= 0 && component <= 1;
    if (drawable) return;
    std::fprintf(stderr, "%s gave no colour, or one with a component outside 0...1\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    objc::Ref<NSString> string = NSString::from(text);
    requireDrawable(visual::colorFromHexString(string.get()).get(), "colorFromHexString:");
    visual::isValidHexString(string.get());

    // The hex part with an alpha of its own, as a caller splits "#RRGGBB:A".
    std::string_view hex = text.substr(0, text.find(':'));
    double alpha = hex.size() < text.size() ? std::atof(std::string(text.substr(hex.size() + 1)).c_str()) : 1.0;
    if (std::isfinite(alpha) && alpha >= 0 && alpha <= 1)
        requireDrawable(visual::colorFromHexStringAlpha(NSString::from(hex).get(), alpha).get(), "colorFromHexString:alpha:");

    if (objc::Ref<UIColor> setting = simhost::libraries::colorFromSettingsString(text))
        requireDrawable(setting.get(), "a settings colour");
    return 0;
}
