/*
 * Turns packed integers and hex strings into colours. The string entry point splits off an
 * optional opacity after a colon and passes the rest on; the next step strips one leading '#',
 * checks the digits and scans them into a number, whose low 24 bits are then unpacked. Text that
 * fails the digit check becomes red but keeps the requested opacity. No state is kept between
 * calls.
 */
#include "visual/ColorFromHex.h"

#include "visual/Category.h"
#include "visual/VisualMessages.h"

#include "foundation/NSArray.h"
#include "uikit/UIGraphicsMessages.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace visual {

namespace {

constexpr std::string_view kHexAlphabet = "0123456789ABCDEFabcdef";

// Expects a character that allHex has accepted, since whatever is left after the first two tests
// is taken for an uppercase letter. 'C' gives 67 - 65 + 10 = 12.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// An unsigned 32-bit hex scan of valid digits: more digits than fit
// saturate at the largest value, as the platform's scanner does.
uint32_t scanHex(std::string_view digits) {
    // Wider than the result, so a ninth significant digit shows up as a value above the limit
    // before anything can wrap.
    uint64_t value = 0;
    for (char c : digits) {
        value = value * 16 + digitValue(c);
        if (value > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}

bool allHex(std::string_view text) { return text.find_first_not_of(kHexAlphabet) == std::string_view::npos; }

} // namespace

objc::Ref<UIColor> colorWithHex(int hex) { return colorFromHexWithAlpha(hex, 1.0); }

objc::Ref<UIColor> colorFromHexWithAlpha(int hex, double alpha) {
    // The components are divided in single precision, as the module always has.
    float red = static_cast<float>((hex >> 16) & 0xFF) / 255.0f;
    float green = static_cast<float>((hex >> 8) & 0xFF) / 255.0f;
    float blue = static_cast<float>(hex & 0xFF) / 255.0f;
    return objc::send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, double(red), double(green), double(blue), alpha);
}

objc::Ref<UIColor> colorFromHexString(NSString* string) {
    // Stays in place for a nil or empty string. ":0.5" is different: its hex piece is empty, which
    // scans as 0 and gives half-transparent black.
    objc::Ref<NSString> hexPart = NSString::from("FF0000");
    double alpha = 1.0;
    if (objc::send(string, sdk::length) > 0) {
        auto pieces = objc::send(string, sdk::componentsSeparatedByString, NSString::from(":").get());
        if (objc::send(pieces, sdk::count) > 1)
            alpha = objc::send(objc::send(pieces, sdk::objectAtIndex, NSUInteger{1}), sdk::floatValue);
        hexPart = objc::dynamic_ref_cast<NSString>(objc::send(pieces, sdk::objectAtIndex, NSUInteger{0}));
    }
    return colorFromHexStringAlpha(hexPart, alpha);
}

objc::Ref<UIColor> colorFromHexStringAlpha(NSString* hexPart, double alpha) {
    std::string_view digits = hexPart ? std::string_view(hexPart->utf8()) : std::string_view();
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    // "FF8000" gives red 255, green 128, blue 0. Short forms are not expanded: "F00" is 0x000F00,
    // a dark green of 15. A saturated scan has all low bits set and comes out white.
    if (hexPart && allHex(digits)) return colorFromHexWithAlpha(static_cast<int>(scanHex(digits)), alpha);
    return objc::send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, 1.0, 0.0, 0.0, alpha);
}

// Does not strip a '#', so "#FF0000" fails here although colorFromHexString accepts it.
bool isValidHexString(NSString* string) { return string && allHex(string->utf8()); }

void addColorFromHexCategory() {
    namespace m = messages;
    using objc::id, objc::SEL;
    // Class methods live on the metaclass.
    objc::Class* colorClass = UIColor::staticClass()->metaclass();
    addCategoryMethod(colorClass, m::colorWithHex, +[](id, SEL, int hex) { return colorWithHex(hex); });
    addCategoryMethod(colorClass, m::colorFromHexWithAlpha,
                      +[](id, SEL, int hex, double alpha) { return colorFromHexWithAlpha(hex, alpha); });
    addCategoryMethod(colorClass, m::colorFromHexString, +[](id, SEL, NSString* string) { return colorFromHexString(string); });
    addCategoryMethod(colorClass, m::colorFromHexStringAlpha,
                      +[](id, SEL, NSString* hexPart, double alpha) { return colorFromHexStringAlpha(hexPart, alpha); });
    addCategoryMethod(colorClass, m::isValidHexString, +[](id, SEL, NSString* string) { return isValidHexString(string); });
}

} // namespace visual
