#pragma once
// UIColor (ColorFromHex): colours from packed 24-bit numbers and from hex
// colour strings with an optional opacity suffix ("#3A3A3A", "FF0000:0.5"),
// with opaque red for strings that are not hexadecimal. Pure functions,
// safe from any thread.

#include "foundation/NSString.h"
#include "uikit/UIColor.h"

namespace visual {

// Bits 16-23 red, 8-15 green, 0-7 blue; the top byte is ignored.
objc::Ref<UIColor> colorWithHex(int hex);
objc::Ref<UIColor> colorFromHexWithAlpha(int hex, double alpha);
// "[#]hexdigits[:alpha[:ignored...]]"; nil or empty gives opaque red.
objc::Ref<UIColor> colorFromHexString(NSString* string);
// The hex part alone, "#" optional, with the given alpha; red with that
// alpha when the digits are not all hexadecimal.
objc::Ref<UIColor> colorFromHexStringAlpha(NSString* hexPart, double alpha);
// Every character is one of 0-9, A-F, a-f (an empty string is valid, nil
// is not).
bool isValidHexString(NSString* string);

// Adds the functions above to UIColor as class methods: colorWithHex:,
// colorFromHex:WithAlpha:, colorFromHexString:, colorFromHexString:alpha:,
// isValidHexString:.
void addColorFromHexCategory();

} // namespace visual
