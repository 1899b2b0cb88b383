#pragma once
// Colours as the settings bundle stores them: "#RRGGBB" or "#RRGGBB:ALPHA"
// (alpha a decimal number from 0 to 1). The preferences provider decodes
// them for colorForKey:, and ColorFlow's stand-in reads its announcements
// in the same notation.

#include "objc/Ref.h"

#include <optional>
#include <string_view>

class UIColor;

namespace simhost::libraries {

struct SettingsColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
};

// Nothing for text that is not a colour in that notation (wrong length,
// non-hex digits, an alpha that is not a number). An alpha outside 0...1
// is clamped, as the colour picker never writes one.
std::optional<SettingsColor> parseSettingsColor(std::string_view text);
// The UIColor, or null when the text is not a colour.
objc::Ref<UIColor> colorFromSettingsString(std::string_view text);

} // namespace simhost::libraries
