#pragma once
// The messages of the module's format label (HVFormatLabel). The date view
// creates, moves, refreshes and tears labels down through them; the label's
// timers, delayed performs and notification observers name these selectors.

#include "foundation/FoundationMessages.h"
#include "objc/Message.h"
#include "quartz/CGGeometry.h"

namespace labels { class HVFormatLabel; }
class NSAttributedString;
class NSDate;
class NSDateFormatter;
class NSDictionary;
class NSNotification;
class NSParagraphStyle;
class NSString;
class OS_dispatch_queue;
class UIColor;
class UIFont;

namespace labels::msg {

using objc::Message;
using objc::Ref;

// Creation and key sets.
inline const Message<Ref<labels::HVFormatLabel>(CGRect, CGSize, CGPoint, unsigned long, int)> initWithFrameMaxSizeSuperOffsetTypeState{
    "initWithFrame:maxSize:superOffset:type:state:"};
inline const Message<void(unsigned long)> setType{"setType:"};
inline const Message<void()> setup{"setup"};
inline const Message<Ref<NSString>(NSString*)> prefsKeyforStatefromKey{"prefsKeyforStatefromKey:"};
inline const Message<int()> getState{"getState"};
inline const Message<void()> teardown{"teardown"};

// Text.
inline const Message<Ref<NSString>()> formatString{"formatString"};
inline const Message<bool(NSString*)> has{"has:"};
inline const Message<Ref<NSString>()> dateString{"dateString"};
inline const Message<Ref<NSString>(NSString*)> populateStringWithData{"populateStringWithData:"};
inline const Message<Ref<NSString>(NSString*)> dataForKey{"dataForKey:"};
inline const Message<Ref<NSString>(NSString*, NSString*, NSString*)> stringReplaceWith{"string:replace:with:"};
inline const Message<Ref<NSAttributedString>()> weatherTextIcon{"weatherTextIcon"};
inline const Message<Ref<NSAttributedString>()> attributedString{"attributedString"};

// Appearance.
inline const Message<Ref<UIColor>()> labelColor{"labelColor"};
inline const Message<Ref<UIFont>()> currentFont{"currentFont"};
inline const Message<void()> updateShadow{"updateShadow"};
inline const Message<Ref<UIColor>()> shadowColorForLabel{"shadowColorForLabel"};
inline const Message<bool(UIColor*)> isColorLight{"isColorLight:"};
inline const Message<Ref<UIColor>(UIColor*, UIColor*)> blendColorWithColor{"blendColor:withColor:"};
inline const Message<double(UIColor*)> brightnessOfColor{"brightnessOfColor:"};
inline const Message<Ref<UIColor>(UIColor*)> invertedColor{"invertedColor:"};

// Geometry and refresh.
inline const Message<void(bool)> updateFrame{"updateFrame:"};
inline const Message<void(CGPoint)> updateOffset{"updateOffset:"};
inline const Message<void()> setUpdateInterval{"setUpdateInterval"};
inline const Message<void()> update{"update"};
inline const Message<void()> forceUpdate{"forceUpdate"};
inline const Message<bool()> updateNeeded{"updateNeeded"};
inline const Message<void()> runLoop{"runLoop"};
inline const Message<void()> updateDate{"updateDate"};
inline const Message<void()> updateText{"updateText"};
inline const Message<void(NSNotification*)> updateForStateChanged{"updateForStateChanged:"};
inline const Message<void(NSNotification*)> updateForCityDidChange{"updateForCityDidChange:"};
inline const Message<void()> queueWeatherUpdate{"queueWeatherUpdate"};

// Accessors of the label's fields.
inline const Message<unsigned long()> labelType{"labelType"};
inline const Message<void(unsigned long)> setLabelType{"setLabelType:"};
inline const Message<Ref<NSDictionary>()> prefsKeys{"prefsKeys"};
inline const Message<void(NSDictionary*)> setPrefsKeys{"setPrefsKeys:"};
inline const Message<int()> state{"state"};
inline const Message<void(int)> setState{"setState:"};
inline const Message<Ref<objc::Object>()> prefsController{"prefsController"};
inline const Message<void(objc::Object*)> setPrefsController{"setPrefsController:"};
inline const Message<Ref<NSDateFormatter>()> dateFormatter{"dateFormatter"};
inline const Message<void(NSDateFormatter*)> setDateFormatter{"setDateFormatter:"};
inline const Message<Ref<NSDate>()> date{"date"};
inline const Message<void(NSDate*)> setDate{"setDate:"};
inline const Message<Ref<NSDictionary>()> weatherInfo{"weatherInfo"};
inline const Message<void(NSDictionary*)> setWeatherInfo{"setWeatherInfo:"};
inline const Message<CGSize()> maxSize{"maxSize"};
inline const Message<void(CGSize)> setMaxSize{"setMaxSize:"};
inline const Message<CGPoint()> superOffsetFromScreenOrigin{"superOffsetFromScreenOrigin"};
inline const Message<void(CGPoint)> setSuperOffsetFromScreenOrigin{"setSuperOffsetFromScreenOrigin:"};
inline const Message<double()> lastUpdate{"lastUpdate"};
inline const Message<void(double)> setLastUpdate{"setLastUpdate:"};
inline const Message<Ref<OS_dispatch_queue>()> serialQueue{"serialQueue"};
inline const Message<void(OS_dispatch_queue*)> setSerialQueue{"setSerialQueue:"};
inline const Message<double()> labelShadowOpacity{"shadowOpacity"};
inline const Message<void(double)> setLabelShadowOpacity{"setShadowOpacity:"};
inline const Message<Ref<NSArray>()> batteryStateNames{"batteryStateNames"};
inline const Message<void(NSArray*)> setBatteryStateNames{"setBatteryStateNames:"};
inline const Message<CGSize()> attatchmentSize{"attatchmentSize"};
inline const Message<void(CGSize)> setAttatchmentSize{"setAttatchmentSize:"};
inline const Message<Ref<NSParagraphStyle>()> paragraphStyle{"paragraphStyle"};
inline const Message<void(NSParagraphStyle*)> setParagraphStyle{"setParagraphStyle:"};

} // namespace labels::msg
