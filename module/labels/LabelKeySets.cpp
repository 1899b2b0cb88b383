#include "labels/LabelKeySets.h"

#include "core/SettingsKeys.h"
#include "foundation/NSString.h"

namespace labels {

namespace {

using Entry = std::pair<const std::string, objc::Ref<objc::Object>>;

// A short key and the family it stands for must be read the same way.
template <core::Accessor A>
Entry entry(const ShortKey<A>& shortKey, const core::SettingFamily<A>& family) {
    return {shortKey.name.c_str(), NSString::from(family.base)};
}

} // namespace

objc::Ref<NSDictionary> keySetForType(unsigned long type) {
    using namespace core::keys;
    switch (type) {
    case DateLabel:
        return NSDictionary::with({entry(kFormat, kQVLDateFormat), entry(kFontSize, kQVLDateFontSize),
                                   entry(kFontName, kQVLDateFontFamily), entry(kSystemFontWeight, kQVLDateSystemFontWeight),
                                   entry(kUseSystemFont, kQVLDateUseSystemFont), entry(kAlignment, kQVLDateStringAlignment),
                                   entry(kLegibilityColor, kQVLDateTextColor), entry(kAlignmentX, kQVLDateViewAlignmentX),
                                   entry(kAlignmentY, kQVLDateViewAlignmentY), entry(kLegibilityShadow, kQVLDateLegibilityShadows),
                                   entry(kLabelEnabled, kQVLDateLabelEnabled)});
    case TimeLabel:
        return NSDictionary::with({entry(kFormat, kQVLTimeFormat), entry(kFontSize, kQVLTimeFontSize),
                                   entry(kFontName, kQVLTimeFontFamily), entry(kSystemFontWeight, kQVLTimeSystemFontWeight),
                                   entry(kUseSystemFont, kQVLTimeUseSystemFont), entry(kAlignment, kQVLTimeStringAlignment),
                                   entry(kLegibilityColor, kQVLTimeTextColor), entry(kAlignmentX, kQVLTimeViewAlignmentX),
                                   entry(kAlignmentY, kQVLTimeViewAlignmentY), entry(kLegibilityShadow, kQVLTimeLegibilityShadows),
                                   entry(kLabelEnabled, kQVLTimeLabelEnabled)});
    case WeatherLabel:
        return NSDictionary::with({entry(kFormat, kQVLWeatherFormat), entry(kFontSize, kQVLWeatherFontSize),
                                   entry(kFontName, kQVLWeatherFontFamily), entry(kSystemFontWeight, kQVLWeatherSystemFontWeight),
                                   entry(kUseSystemFont, kQVLWeatherUseSystemFont), entry(kAlignment, kQVLWeatherStringAlignment),
                                   entry(kLegibilityColor, kQVLWeatherTextColor), entry(kAlignmentX, kQVLWeatherViewAlignmentX),
                                   entry(kAlignmentY, kQVLWeatherViewAlignmentY),
                                   entry(kLegibilityShadow, kQVLWeatherLegibilityShadows), entry(kLabelEnabled, kQVLWeatherLabelEnabled)});
    default: return nullptr;
    }
}

} // namespace labels
