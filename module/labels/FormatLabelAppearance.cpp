// How a format label looks: its text colour (ColorFlow's first), its font,
// and its legibility shadow, opaque black behind light text and white
// behind dark text at half opacity.

#include "labels/HVFormatLabel.h"

#include "colorflow/CFWDataProvider.h"
#include "core/Log.h"
#include "core/SettingsKeys.h"
#include "labels/FormatLabelMessages.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace labels {

namespace m = labels::msg;
using objc::Ref;

namespace {

constexpr double kShadowAlpha = 0.5;
constexpr double kShadowRadiusPerPoint = 0.05;

Ref<colorflow::CFWDataProvider> colorFlow() {
    return objc::send(colorflow::CFWDataProvider::staticClass(), colorflow::msg::sharedProvider);
}

struct RGBA {
    double red = 0, green = 0, blue = 0, alpha = 0;
};
// The colour's components, all 0 when it has none.
RGBA componentsOf(UIColor* color) {
    RGBA c;
    objc::send(color, sdk::getRedGreenBlueAlpha, &c.red, &c.green, &c.blue, &c.alpha);
    return c;
}

// The colour the label's text is drawn in: the first colour its attributed
// text carries (a leading weather icon carries none), else its text colour.
// The platform's label does not take its text colour from the attributed
// text, so judging `textColor` alone would misjudge it (departs: see
// docs/DEPARTURES.md).
Ref<UIColor> drawnTextColor(UILabel* label) {
    if (Ref<NSAttributedString> text = objc::send(label, sdk::attributedText))
        for (const NSAttributedString::Run& run : text->runs())
            if (UIColor* color = run.attributes ? run.attributes->getAs<UIColor>(NSForegroundColorAttributeName.c_str()) : nullptr)
                return Ref<UIColor>(color);
    return objc::send(label, sdk::textColor);
}

} // namespace

Ref<UIColor> HVFormatLabel::labelColor() {
    if (Ref<UIColor> primary = objc::send(colorFlow(), colorflow::msg::primaryColor)) return primary;
    return read(kLegibilityColor);
}

Ref<UIFont> HVFormatLabel::currentFont() {
    // Settings hold fractional sizes; fonts are asked for whole points.
    double size = std::trunc(read(kFontSize));
    objc::Class* fonts = UIFont::staticClass();
    // The system-font settings the pane offers are honoured (departs: see
    // docs/DEPARTURES.md).
    if (read(kUseSystemFont))
        return objc::send(fonts, sdk::systemFontOfSizeWeight, size, std::clamp(double(read(kSystemFontWeight)), -1.0, 1.0));
    Ref<NSString> name = read(kFontName);
    // The lookup comes from the maker's library; without it, no font by name.
    Ref<UIFont> font = objc::respondsTo(fonts, host::msg::loadFontWithNameSize)
                           ? objc::send(fonts, host::msg::loadFontWithNameSize, name.get(), size)
                           : nullptr;
    return font ? font : objc::send(fonts, sdk::systemFontOfSizeWeight, size, UIFontWeightThin);
}

void HVFormatLabel::springAnimate(unsigned long options, const std::function<void()>& body, const char* operation, int line) {
    try {
        objc::send(UIView::staticClass(), sdk::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion,
                   double(readShared(core::keys::kQVLAnimationDuration)), double(readShared(core::keys::kQVLAnimationDelay)),
                   double(readShared(core::keys::kQVLAnimationDamping)), double(readShared(core::keys::kQVLAnimationVelocity)),
                   options, body, std::function<void(bool)>());
    } catch (const std::exception& error) {
        core::logLine(std::string("-[HVFormatLabel ") + operation + "]", line, "HVFormatLabel %s ERROR: %@", operation,
                      NSString::from(error.what()));
        objc::send(UIView::staticClass(), sdk::performWithoutAnimation, body);
    }
}

void HVFormatLabel::updateShadow() {
    Ref<CALayer> layer = objc::send(this, sdk::layer);
    if (!read(kLegibilityShadow)) {
        objc::send(UIView::staticClass(), sdk::performWithoutAnimation, [&] {
            objc::send(layer, sdk::setLayerShadowColor, objc::send(objc::send(UIColor::staticClass(), sdk::clearColor), sdk::CGColor_).get());
            objc::send(layer, sdk::setShadowRadius, 0.0);
        });
        return;
    }
    springAnimate(UIViewAnimationOptionAllowUserInteraction, [&] {
        objc::send(layer, sdk::setLayerShadowColor, objc::send(objc::send(this, m::shadowColorForLabel), sdk::CGColor_).get());
        objc::send(layer, sdk::setShadowRadius, read(kFontSize) * kShadowRadiusPerPoint);
    }, "updateShadow", __LINE__);
}

Ref<UIColor> HVFormatLabel::shadowColorForLabel() {
    Ref<UIColor> shadow = objc::send(colorFlow(), colorflow::msg::backgroundColor);
    if (!shadow) {
        Ref<UIColor> text = drawnTextColor(this);
        objc::Class* colors = UIColor::staticClass();
        Ref<UIColor> behind = objc::send(this, m::isColorLight, text.get()) ? objc::send(colors, sdk::blackColor)
                                                                            : objc::send(colors, sdk::whiteColor);
        shadow = objc::send(this, m::blendColorWithColor, text.get(), behind.get());
    }
    return objc::send(shadow, sdk::colorWithAlphaComponent, kShadowAlpha);
}

bool HVFormatLabel::isColorLight(UIColor* color) {
    RGBA c = componentsOf(color);
    return (c.red * 255 * 299 + c.green * 255 * 587 + c.blue * 255 * 114) / 1000 >= 128;
}

Ref<UIColor> HVFormatLabel::blendColorWithColor(UIColor* first, UIColor* second) {
    // The first colour weighs nothing: the blend is the second, opaque.
    RGBA a = componentsOf(first), b = componentsOf(second);
    return objc::send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, a.red * 0 + b.red, a.green * 0 + b.green,
                      a.blue * 0 + b.blue, 1.0);
}

double HVFormatLabel::brightnessOfColor(UIColor* color) {
    RGBA c = componentsOf(color);
    return (c.red * 299 + c.green * 587 + c.blue * 114) / 1000;
}

Ref<UIColor> HVFormatLabel::invertedColor(UIColor* color) {
    objc::Class* colors = UIColor::staticClass();
    double white = 0, alpha = 0;
    if (objc::send(color, sdk::getWhiteAlpha, &white, &alpha))
        return objc::send(colors, sdk::colorWithWhiteAlpha, 1 - white, alpha);
    double hue = 0, saturation = 0, brightness = 0;
    if (objc::send(color, sdk::getHueSaturationBrightnessAlpha, &hue, &saturation, &brightness, &alpha))
        return objc::send(colors, sdk::colorWithHueSaturationBrightnessAlpha, 1 - hue, 1 - saturation, 1 - brightness, alpha);
    RGBA c;
    if (objc::send(color, sdk::getRedGreenBlueAlpha, &c.red, &c.green, &c.blue, &c.alpha))
        return objc::send(colors, sdk::colorWithRedGreenBlueAlpha, 1 - c.red, 1 - c.green, 1 - c.blue, c.alpha);
    return nullptr;
}

} // namespace labels
