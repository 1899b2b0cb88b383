// The format label's text: the date pattern formatted at the label's date,
// line marks turned into line breaks, the quoted tokens replaced by weather
// and battery values, and the weather icon in place of the first "-icon".

#include "labels/HVFormatLabel.h"

#include "core/Log.h"
#include "core/SettingsKeys.h"
#include "labels/FormatLabelMessages.h"
#include "uikit/UIDevice.h"
#include "uikit/UIGraphicsMessages.h"
#include "visual/Trim.h"

#include <array>
#include <cmath>

namespace labels {

namespace m = labels::msg;
using objc::Ref;

namespace {

inline constexpr NSStringConstant kIconToken{"-icon"};

// The tokens in the order they are substituted; a replacement that holds a
// later token the format holds has it substituted too.
const std::array<NSStringConstant, 7> kTokens = {NSStringConstant("-temp"),  NSStringConstant("-loc"),
                                                 NSStringConstant("-cond"),  NSStringConstant("-high"),
                                                 NSStringConstant("-low"),   NSStringConstant("-level"),
                                                 NSStringConstant("-state")};

struct WeatherToken {
    const char* token;
    const char* mapKey;
    const char* fallback;
};
constexpr WeatherToken kWeatherTokens[] = {
    {"-temp", "kCurrentTemperatureForLocale", "missing temp"}, {"-loc", "kCurrentCityName", "missing loc"},
    {"-cond", "kCurrentConditionString", "missing cond"},      {"-high", "kCurrentHighForLocale", "missing high"},
    {"-low", "kCurrentLowForLocale", "missing low"},
};

Ref<NSString> replaceLiterally(NSString* text, NSString* search, NSString* replacement) {
    return objc::send(text, sdk::stringByReplacingOccurrencesOfStringWithString, search, replacement);
}

} // namespace

Ref<NSString> HVFormatLabel::formatString() {
    if (!read(kLabelEnabled)) return NSString::from("");
    return read(kFormat);
}

bool HVFormatLabel::has(NSString* text) {
    Ref<NSString> format = objc::send(this, m::formatString);
    if (!format || !text) return false;
    return objc::send(format, sdk::rangeOfStringOptions, text, NSCaseInsensitiveSearch).location != NSUInteger(NSNotFound);
}

Ref<NSString> HVFormatLabel::dateString() {
    objc::send(dateFormatter_, sdk::setDateFormat, objc::send(this, m::formatString).get());
    return objc::send(dateFormatter_, sdk::stringFromDate, date_.get());
}

Ref<NSString> HVFormatLabel::populateStringWithData(NSString* text) {
    Ref<NSString> out(text);
    for (const NSStringConstant& token : kTokens) {
        if (!objc::send(this, m::has, token)) continue;
        core::logLine("-[HVFormatLabel populateStringWithData:]", __LINE__, "QVL has key: %@",
                      static_cast<NSString*>(token));
        out = objc::send(this, m::stringReplaceWith, out.get(), token, objc::send(this, m::dataForKey, token).get());
    }
    return out;
}

Ref<NSString> HVFormatLabel::dataForKey(NSString* token) {
    if (!token) return NSString::from("missing key");
    const std::string& name = token->utf8();
    for (const WeatherToken& weather : kWeatherTokens) {
        if (name != weather.token) continue;
        // The map is outside input: a value that is not text counts as
        // absent (departs: see docs/DEPARTURES.md).
        NSString* value = weatherInfo_ ? weatherInfo_->getAs<NSString>(weather.mapKey) : nullptr;
        return value ? Ref<NSString>(value) : NSString::from(weather.fallback);
    }
    Ref<UIDevice> device = objc::send(UIDevice::staticClass(), sdk::currentDevice);
    if (name == "-level") {
        // Computed in single precision, as the platform's float level is.
        float level = objc::send(device, sdk::batteryLevel);
        // The level reads -1 while unknown (or while battery monitoring is
        // off), which is no percentage to show (departs: see
        // docs/DEPARTURES.md).
        if (!device || !(level >= 0)) return NSString::from("missing level");
        return NSString::from(foundation::format("%i%%", static_cast<int>(level * 100.0f)));
    }
    if (name == "-state") {
        long state = objc::send(device, sdk::batteryState);
        NSString* stateName = device && batteryStateNames_ && state >= 0 && NSUInteger(state) < batteryStateNames_->count()
                                  ? dynamic_cast<NSString*>(batteryStateNames_->at(NSUInteger(state)))
                                  : nullptr;
        return stateName ? Ref<NSString>(stateName) : NSString::from("missing state");
    }
    return NSString::from("no data for key: " + name);
}

Ref<NSString> HVFormatLabel::stringReplaceWith(NSString* text, NSString* search, NSString* replacement) {
    if (!text) return nullptr;
    NSUInteger length = objc::send(text, sdk::length);
    Ref<NSString> with = replacement ? Ref<NSString>(replacement) : NSString::from("");
    return objc::send(text, sdk::stringByReplacingOccurrencesOfStringWithStringOptionsRange, search, with.get(),
                      NSCaseInsensitiveSearch | NSLiteralSearch, NSRange{0, length});
}

Ref<NSAttributedString> HVFormatLabel::weatherTextIcon() {
    double scale = readShared(core::keys::kQVLWeatherIconScale);
    Ref<NSString> style = readShared(core::keys::kQVLWeatherIconStyle);
    // The map is the weather library's: an entry that is no image counts as
    // no icon (departs: see docs/DEPARTURES.md).
    UIImage* icon = weatherInfo_ && style ? weatherInfo_->getAs<UIImage>(style->utf8()) : nullptr;
    Ref<UIImage> image = icon ? visual::imageByTrimmingTransparentPixels(icon) : nullptr;

    Ref<objc::Object> attachment = objc::allocInit(NSTextAttachment::staticClass());
    objc::send(attachment, sdk::setImage, image.get());
    CGSize imageSize = objc::send(image, sdk::size);
    attatchmentSize_ = CGSizeMake(scale * imageSize.width, scale * imageSize.height);
    core::logLine("-[HVFormatLabel weatherTextIcon]", __LINE__, "QVL Format Label weatherTextIcon %@", image);

    // The icon sits on the text's cap height, lowered by the descender.
    Ref<UIFont> font = objc::send(this, sdk::font);
    double descender = objc::send(font, sdk::descender);
    double capHeight = objc::send(font, sdk::capHeight);
    CGRect bounds = CGRectMake(5 * scale, capHeight + 2 * descender - 0.5 * attatchmentSize_.height + 2, attatchmentSize_.width,
                               attatchmentSize_.height);
    CGRect integral = CGRectIntegral(bounds);
    objc::send(attachment, sdk::setBounds, integral);
    // The text advances past the icon by its bounds' right edge.
    iconAdvanceBeyondSize_ = CGRectGetMaxX(integral) - attatchmentSize_.width;
    return objc::send(NSAttributedString::staticClass(), sdk::attributedStringWithAttachment,
                      static_cast<NSTextAttachment*>(attachment.get()));
}

Ref<NSAttributedString> HVFormatLabel::attributedString() {
    Ref<NSString> text = objc::send(this, m::dateString);
    text = replaceLiterally(text.get(), kStarMark, kLineBreak);
    text = replaceLiterally(text.get(), kBackslashN, kLineBreak);
    if (!text || objc::send(text, sdk::length) == 0) return nullptr;

    objc::send(this, sdk::setFont, objc::send(this, m::currentFont).get());
    Ref<NSString> populated = objc::send(this, m::populateStringWithData, text.get());

    NSDictionary::Entries attributes;
    if (Ref<UIColor> color = objc::send(this, m::labelColor)) attributes.emplace(NSForegroundColorAttributeName.c_str(), color);
    if (paragraphStyle_) attributes.emplace(NSParagraphStyleAttributeName.c_str(), paragraphStyle_);
    attributes.emplace(NSFontAttributeName.c_str(), objc::send(this, sdk::font));
    Ref<NSMutableAttributedString> styled = NSMutableAttributedString::with(populated.get(), NSDictionary::with(std::move(attributes)).get());

    // Only the first "-icon" of the output becomes the icon, whatever the
    // label's type.
    if (objc::send(this, m::has, kIconToken)) {
        NSRange first = objc::send(objc::send(styled, sdk::string), sdk::rangeOfStringOptions, kIconToken, NSCaseInsensitiveSearch);
        if (first.location != NSUInteger(NSNotFound))
            objc::send(styled, sdk::replaceCharactersInRangeWithAttributedString, first, objc::send(this, m::weatherTextIcon).get());
    }
    return styled;
}

} // namespace labels
