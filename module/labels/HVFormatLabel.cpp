// The format label's model: its class, construction, key sets, state and
// teardown. The text engine, the appearance and the refresh live beside it
// (FormatLabelText.cpp, FormatLabelAppearance.cpp, FormatLabelRefresh.cpp).

#include "labels/HVFormatLabel.h"

#include "colorflow/CFWDataProvider.h"
#include "core/NotificationNames.h"
#include "core/Notify.h"
#include "core/QVLProvider.h"
#include "foundation/NSCalendar.h"
#include "foundation/NSNotification.h"
#include "labels/FormatLabelMessages.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"

namespace labels {

namespace m = labels::msg;
using objc::id;
using objc::Ref;
using objc::SEL;

namespace {

// Each label creates its own queue under this one name, so the name does not tell two labels'
// queues apart.
constexpr const char* kQueueLabel = "com.HVFormatLabel.queue";

// The cast is unchecked. It holds because the accessors built on it are registered only on the
// class defined below, so `self` is an HVFormatLabel or a subclass of it.
HVFormatLabel* asLabel(id self) { return static_cast<HVFormatLabel*>(self); }

// A field's getter and setter as messages: objects are set as pointers and
// answered retained, scalars and structures pass by value.
template <class T>
struct FieldTypes {
    using Get = T;
    using Set = T;
};
// Without this case a Ref field would get a setter that takes a Ref. Here the caller passes a
// plain pointer, and assigning it to the Ref field makes the label keep the object.
template <class T>
struct FieldTypes<Ref<T>> {
    using Get = Ref<T>;
    using Set = T*;
};

// Left undefined on purpose of the match below: only a pointer to a data member of HVFormatLabel
// finds a body, and anything else fails to compile.
template <auto Member>
struct Field;
template <class T, T HVFormatLabel::*Member>
struct Field<Member> {
    static typename FieldTypes<T>::Get get(id self, SEL) { return asLabel(self)->*Member; }
    // A plain store with no side effects. Setting the label type this way does not choose a key
    // set as setType does, setting the state or size does not refresh, and setting a null settings
    // object makes tornDown() true.
    static void set(id self, SEL, typename FieldTypes<T>::Set value) { asLabel(self)->*Member = value; }
};

// The member is a template argument, so every field gets its own pair of static functions. They
// need no captured data and can be registered as ordinary method implementations.
template <auto Member, class Getter, class Setter>
void addAccessors(objc::Class* c, const Getter& getter, const Setter& setter) {
    objc::addMethod(c, getter, &Field<Member>::get);
    objc::addMethod(c, setter, &Field<Member>::set);
}

} // namespace

objc::Class* HVFormatLabel::staticClass() {
    // The function-local static defines the class on the first call and returns the same one
    // afterwards. A method that is to be reached by message has to be added in this block;
    // updateInterval and requestWeather are not, and are called directly as C++.
    static objc::Class* cls = objc::defineClass<HVFormatLabel>("HVFormatLabel", UILabel::staticClass(), [](objc::Class* c) {
        using L = HVFormatLabel;
        using objc::addMethod;
        using objc::implementation;
        addMethod(c, m::initWithFrameMaxSizeSuperOffsetTypeState, implementation<&L::initWithFrame>);
        addMethod(c, m::setType, implementation<&L::setType>);
        addMethod(c, m::setup, implementation<&L::setup>);
        addMethod(c, m::prefsKeyforStatefromKey, implementation<&L::prefsKeyforStatefromKey>);
        addMethod(c, m::getState, implementation<&L::getState>);
        addMethod(c, m::teardown, implementation<&L::teardown>);

        addMethod(c, m::formatString, implementation<&L::formatString>);
        addMethod(c, m::has, implementation<&L::has>);
        addMethod(c, m::dateString, implementation<&L::dateString>);
        addMethod(c, m::populateStringWithData, implementation<&L::populateStringWithData>);
        addMethod(c, m::dataForKey, implementation<&L::dataForKey>);
        addMethod(c, m::stringReplaceWith, implementation<&L::stringReplaceWith>);
        addMethod(c, m::weatherTextIcon, implementation<&L::weatherTextIcon>);
        addMethod(c, m::attributedString, implementation<&L::attributedString>);

        addMethod(c, m::labelColor, implementation<&L::labelColor>);
        addMethod(c, m::currentFont, implementation<&L::currentFont>);
        addMethod(c, m::updateShadow, implementation<&L::updateShadow>);
        addMethod(c, m::shadowColorForLabel, implementation<&L::shadowColorForLabel>);
        addMethod(c, m::isColorLight, implementation<&L::isColorLight>);
        addMethod(c, m::blendColorWithColor, implementation<&L::blendColorWithColor>);
        addMethod(c, m::brightnessOfColor, implementation<&L::brightnessOfColor>);
        addMethod(c, m::invertedColor, implementation<&L::invertedColor>);

        addMethod(c, m::updateFrame, implementation<&L::updateFrame>);
        addMethod(c, m::updateOffset, implementation<&L::updateOffset>);
        addMethod(c, m::setUpdateInterval, implementation<&L::setUpdateInterval>);
        addMethod(c, m::update, implementation<&L::update>);
        addMethod(c, m::forceUpdate, implementation<&L::forceUpdate>);
        addMethod(c, m::updateNeeded, implementation<&L::updateNeeded>);
        addMethod(c, m::runLoop, implementation<&L::runLoop>);
        addMethod(c, m::updateDate, implementation<&L::updateDate>);
        addMethod(c, m::updateText, implementation<&L::updateText>);
        addMethod(c, m::updateForStateChanged, implementation<&L::updateForStateChanged>);
        addMethod(c, m::updateForCityDidChange, implementation<&L::updateForCityDidChange>);
        addMethod(c, m::queueWeatherUpdate, implementation<&L::queueWeatherUpdate>);

        addAccessors<&L::labelType_>(c, m::labelType, m::setLabelType);
        addAccessors<&L::prefsKeys_>(c, m::prefsKeys, m::setPrefsKeys);
        addAccessors<&L::state_>(c, m::state, m::setState);
        addAccessors<&L::prefsController_>(c, m::prefsController, m::setPrefsController);
        addAccessors<&L::dateFormatter_>(c, m::dateFormatter, m::setDateFormatter);
        addAccessors<&L::date_>(c, m::date, m::setDate);
        addAccessors<&L::weatherInfo_>(c, m::weatherInfo, m::setWeatherInfo);
        addAccessors<&L::maxSize_>(c, m::maxSize, m::setMaxSize);
        addAccessors<&L::superOffsetFromScreenOrigin_>(c, m::superOffsetFromScreenOrigin, m::setSuperOffsetFromScreenOrigin);
        addAccessors<&L::lastUpdate_>(c, m::lastUpdate, m::setLastUpdate);
        addAccessors<&L::serialQueue_>(c, m::serialQueue, m::setSerialQueue);
        addAccessors<&L::shadowOpacity_>(c, m::labelShadowOpacity, m::setLabelShadowOpacity);
        addAccessors<&L::batteryStateNames_>(c, m::batteryStateNames, m::setBatteryStateNames);
        addAccessors<&L::attatchmentSize_>(c, m::attatchmentSize, m::setAttatchmentSize);
        addAccessors<&L::paragraphStyle_>(c, m::paragraphStyle, m::setParagraphStyle);

        // Readable by name, so the simulator's dump shows what a label keeps.
        c->addIvar("_labelType", &L::labelType_);
        c->addIvar("_state", &L::state_);
        c->addIvar("_prefsKeys", &L::prefsKeys_);
        c->addIvar("_prefsController", &L::prefsController_);
        c->addIvar("_dateFormatter", &L::dateFormatter_);
        c->addIvar("_date", &L::date_);
        c->addIvar("_weatherInfo", &L::weatherInfo_);
        c->addIvar("_maxSize", &L::maxSize_);
        c->addIvar("_superOffsetFromScreenOrigin", &L::superOffsetFromScreenOrigin_);
        c->addIvar("_lastUpdate", &L::lastUpdate_);
        c->addIvar("_serialQueue", &L::serialQueue_);
        c->addIvar("_shadowOpacity", &L::shadowOpacity_);
        c->addIvar("_batteryStateNames", &L::batteryStateNames_);
        c->addIvar("_attatchmentSize", &L::attatchmentSize_);
        c->addIvar("_paragraphStyle", &L::paragraphStyle_);
        // The timer is readable by name but gets no accessor pair, so replacing it stays with
        // setUpdateInterval and teardown, which invalidate the old one first.
        c->addIvar("_updateTimer", &L::updateTimer_);
    });
    return cls;
}

// The type goes in before setup, because setup reads a setting through the type's key set and
// tests for the weather type. Size and offset can follow setup: they are first needed by
// updateFrame, which runs from the delayed refresh. When the superclass initialiser answers null,
// nothing is set up and null is returned.
Ref<HVFormatLabel> HVFormatLabel::initWithFrame(CGRect frame, CGSize maxSize, CGPoint superOffset, unsigned long type,
                                                int state) {
    if (!objc::sendSuper(this, staticClass(), sdk::initWithFrame, frame)) return nullptr;
    objc::send(this, m::setType, type);
    objc::send(this, m::setup);
    maxSize_ = maxSize;
    // Setup may already have filled state_ from the runtime store through getState, and this
    // replaces it. Keys and values remembered for another state are dropped at the next read,
    // since both caches compare the state. Passing 0 leaves the label to follow the store.
    state_ = state;
    superOffsetFromScreenOrigin_ = superOffset;
    objc::send(this, sdk::setBackgroundColor, objc::send(UIColor::staticClass(), sdk::clearColor).get());
    // Zero means no limit on lines, which the line breaks made from a format's line marks need.
    objc::send(this, sdk::setNumberOfLines, 0L);
    return Ref<HVFormatLabel>(this);
}

void HVFormatLabel::setType(unsigned long type) {
    // Only the type and key set change here. The weather observer is chosen once, in setup, so a
    // later change to the weather type does not add it.
    labelType_ = type;
    // An unknown type keeps whatever key set the label had.
    if (Ref<NSDictionary> keys = keySetForType(type)) prefsKeys_ = keys;
}

void HVFormatLabel::setup() {
    // ColorFlow's colours are collected from now on.
    objc::send(objc::send(colorflow::CFWDataProvider::staticClass(), colorflow::msg::sharedProvider), colorflow::msg::initialize);

    // The order is the platform's battery state numbering, because dataForKey uses the state as
    // the index: state 2 gives "Charging". A state outside 0 to 3 gives "missing state" there.
    batteryStateNames_ = NSArray::with({NSString::from("Unknown"), NSString::from("Unplugged"), NSString::from("Charging"),
                                        NSString::from("Full")});
    // runLoop waits on this queue with dispatch_sync, so a refresh must not be started from a
    // block already running on it: it would wait for itself.
    serialQueue_ = dispatch_queue_create(kQueueLabel, DISPATCH_QUEUE_SERIAL);

    // A screen change goes through update, so updateNeeded can still refuse it, as it does while
    // the screen is off. The colour and state notifications below lead to forceUpdate, which skips
    // the visibility and one-second checks.
    core::observe(this, m::update.sel(), core::notes::kQVLScreenOffChanged);
    core::observe(this, m::forceUpdate.sel(), core::notes::kQVLCFWRevert);
    core::observe(this, m::forceUpdate.sel(), core::notes::kQVLCFWColorize);
    core::observe(this, m::updateForStateChanged.sel(), core::notes::kQVLStateChanged);

    // The periodic refresh starts at the next whole minute.
    Ref<NSDate> now = objc::send(NSDate::staticClass(), sdk::date);
    NSInteger second = objc::send(objc::send(NSCalendar::staticClass(), sdk::currentCalendar), sdk::componentFromDate,
                                  NSCalendarUnitSecond, now.get());
    // At second 45 this gives 15. At second 0 the inner part is 60 and the outer remainder turns
    // it into 0, so the timer starts at once instead of a minute late. Fractions of a second are
    // dropped, so the start falls just after the minute, not before it.
    double untilWholeMinute = static_cast<double>((60 - second % 60) % 60);
    // Even with a delay of 0 this runs from the run loop, after setup has returned. That matters
    // because setUpdateInterval does nothing while prefsController_ is null, and it is set only
    // below.
    objc::send(this, sdk::performSelectorWithObjectAfterDelay, m::setUpdateInterval.sel(), nullptr, untilWholeMinute);

    // Has to precede the alignment read further down, which goes through this object. A null value
    // here is also what marks a label as torn down.
    prefsController_ = core::QVLProvider::sharedProvider();
    dateFormatter_ = objc::static_ref_cast<NSDateFormatter>(objc::allocInit(NSDateFormatter::staticClass()));
    date_ = objc::send(NSDate::staticClass(), sdk::date);

    Ref<UIColor> clear = objc::send(UIColor::staticClass(), sdk::clearColor);
    objc::send(this, sdk::setShadowColor, clear.get());
    objc::send(this, sdk::setShadowOffset, CGSizeZero);
    shadowOpacity_ = 0.5;

    Ref<CALayer> layer = objc::send(this, sdk::layer);
    objc::send(layer, sdk::setShouldRasterize, true);
    // The shadow falls outside the layer's bounds and would be cut off by masking. Turning off
    // clipsToBounds below keeps the same rule on the view.
    objc::send(layer, sdk::setMasksToBounds, false);
    // A rasterized layer is drawn into a bitmap at this scale, which is 1 by default, so text
    // would look blurred on a denser screen without it.
    objc::send(layer, sdk::setRasterizationScale, objc::send(objc::send(UIScreen::staticClass(), sdk::mainScreen), sdk::screenScale));
    objc::send(layer, sdk::setShadowOpacity, static_cast<float>(shadowOpacity_));
    objc::send(layer, sdk::setShadowOffset, objc::send(this, sdk::shadowOffset));

    // The alignment is the one of the state the label has now; later state
    // changes keep it.
    Ref<objc::Object> style = objc::send(objc::send(NSParagraphStyle::staticClass(), sdk::defaultParagraphStyle), sdk::mutableCopy);
    objc::send(style, sdk::setAlignment, static_cast<long>(read(kAlignment)));
    objc::send(style, sdk::setLineBreakMode, static_cast<long>(NSLineBreakByClipping));
    objc::send(style, sdk::setLineSpacing, 0.0);
    // attributedString puts this fixed copy on the text at every refresh, and leaves the attribute
    // out if it is null.
    paragraphStyle_ = objc::dynamic_ref_cast<NSParagraphStyle>(objc::send(style, sdk::copy));

    objc::send(this, sdk::setClipsToBounds, false);

    if (labelType_ == WeatherLabel) {
        // The first map comes from the request below; later city changes bring theirs in the
        // notification's user info.
        core::observe(this, m::updateForCityDidChange.sel(), core::notes::kHVWCityDidChange);
        objc::send(this, m::queueWeatherUpdate);
    }

    // By then initWithFrame has stored the size, state and offset that the frame needs. If the
    // timer's own first update follows within a second, updateNeeded lets it through only while
    // the label shows no text.
    objc::send(this, sdk::performSelectorWithObjectAfterDelay, m::update.sel(), nullptr, 0.1);
    objc::send(this, sdk::setUserInteractionEnabled, false);
}

Ref<NSString> HVFormatLabel::prefsKeyforStatefromKey(NSString* shortKey) {
    if (!prefsKeys_ || !shortKey) return nullptr;
    // Asked before the cache is compared, because getState can itself move the label from 0 to the
    // store's state.
    int state = objc::send(this, m::getState);
    if (stateKeys_.keySet != prefsKeys_ || stateKeys_.state != state) stateKeys_ = {prefsKeys_, state, {}};
    auto built = stateKeys_.byShortKey.find(shortKey->utf8());
    if (built != stateKeys_.byShortKey.end()) return built->second;
    NSString* base = prefsKeys_->getAs<NSString>(shortKey->utf8());
    // "%@%i": the base key and the state.
    Ref<NSString> key = base ? NSString::from(base->utf8() + std::to_string(state)) : nullptr;
    // A missing base key is remembered as null too, so it is looked up once per key set and state.
    // Readers turn a null key into false, 0 or nil.
    stateKeys_.byShortKey.emplace(shortKey->utf8(), key);
    return key;
}

// The result points to the label's own vector, not a copy, so `remembered` can still append to it
// after its read has called back into prefsKeyforStatefromKey and getState.
std::vector<HVFormatLabel::ReadSetting>* HVFormatLabel::currentReadSettings() {
    // The shared settings object lives as long as the process and changes
    // only when it re-reads its files, which moves the generation.
    static objc::Object* const shared = core::QVLProvider::sharedProvider().get();
    // Null makes `remembered` read afresh every time, which covers both a torn-down label and one
    // given another settings object.
    if (!prefsController_ || prefsController_.get() != shared) return nullptr;
    unsigned long generation = core::QVLProvider::settingsGeneration();
    int state = objc::send(this, m::getState);
    // A change in any one of the three empties all the values, shared settings included, although
    // those do not depend on the state.
    if (readSettings_.generation != generation || readSettings_.keySet != prefsKeys_ || readSettings_.state != state)
        readSettings_ = {generation, prefsKeys_, state, {}};
    return &readSettings_.values;
}

// Zero stands for "not set". If the store holds 2, the label takes 2 and stops asking; if the
// store holds 0 as well, it asks again at the next call.
int HVFormatLabel::getState() {
    // A label of state 0 follows the runtime store until it holds another.
    if (state_ == 0) state_ = core::QVLProvider::sharedRuntimeProvider()->intFor(core::runtime::kQVLState);
    return state_;
}

// Observers go first, so no notification starts a refresh on a half-cleared label.
void HVFormatLabel::teardown() {
    core::stopObserving(this);
    objc::send(objc::send(this, sdk::layer), sdk::removeAllAnimations);
    state_ = 0;
    objc::send(this, sdk::setShadowColor, static_cast<UIColor*>(nullptr));
    // From here tornDown() is true, so setUpdateInterval starts no new timer and a weather answer
    // that arrives late is dropped.
    prefsController_ = nullptr;
    dateFormatter_ = nullptr;
    date_ = nullptr;
    prefsKeys_ = nullptr;
    readSettings_ = {};
    labelType_ = 0;
    // The timer and the delayed performs hold the label: stopping them lets
    // a label the date view drops go away.
    objc::send(updateTimer_, sdk::invalidate);
    updateTimer_ = nullptr;
    // Covers the delayed timer start, the first update and the forced refresh queued after new
    // weather, whichever are still pending.
    objc::send(staticClass(), sdk::cancelPreviousPerformRequestsWithTarget, this);
}

} // namespace labels
