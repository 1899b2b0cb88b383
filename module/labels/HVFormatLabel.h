#pragma once
// HVFormatLabel: the module's lock-screen text label. It renders a
// user-written format string (a date pattern with line marks and quoted
// weather and battery tokens), styles itself from the per-state settings of
// its type (date, time or weather) with ColorFlow's colours first, places
// itself by alignment fractions of the screen and refreshes on its timer
// and on lock-screen events. Main thread only; each refresh runs its steps
// on the label's own serial queue, synchronously.
//
// Every operation is a message of the class, so the date view and tests
// drive a label as they would on the device. Teardown stops the timer and
// the pending delayed performs as well as the observers, so a label that is
// torn down and dropped is released.

#include "core/SettingKey.h"
#include "dispatch/Dispatch.h"
#include "foundation/NSArray.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSTimer.h"
#include "labels/LabelKeySets.h"
#include "uikit/NSAttributedString.h"
#include "uikit/UILabel.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "host/MakerLibraries.h"

class NSNotification;

namespace labels {

// The line marks of a format's output, and the line break they become.
inline constexpr NSStringConstant kStarMark{"*"};
inline constexpr NSStringConstant kBackslashN{"\\n"};
inline constexpr NSStringConstant kLineBreak{"\n"};

class HVFormatLabel : public UILabel {
public:
    static objc::Class* staticClass();

    HVFormatLabel() = default;

    // Model, construction and teardown.
    objc::Ref<HVFormatLabel> initWithFrame(CGRect frame, CGSize maxSize, CGPoint superOffset, unsigned long type, int state);
    void setType(unsigned long type);
    void setup();
    objc::Ref<NSString> prefsKeyforStatefromKey(NSString* shortKey);
    int getState();
    void teardown();

    // Text.
    objc::Ref<NSString> formatString();
    bool has(NSString* text);
    objc::Ref<NSString> dateString();
    objc::Ref<NSString> populateStringWithData(NSString* text);
    objc::Ref<NSString> dataForKey(NSString* token);
    objc::Ref<NSString> stringReplaceWith(NSString* text, NSString* search, NSString* replacement);
    objc::Ref<NSAttributedString> weatherTextIcon();
    objc::Ref<NSAttributedString> attributedString();

    // Appearance.
    objc::Ref<UIColor> labelColor();
    objc::Ref<UIFont> currentFont();
    void updateShadow();
    objc::Ref<UIColor> shadowColorForLabel();
    bool isColorLight(UIColor* color);
    objc::Ref<UIColor> blendColorWithColor(UIColor* first, UIColor* second);
    double brightnessOfColor(UIColor* color);
    objc::Ref<UIColor> invertedColor(UIColor* color);

    // Geometry and refresh.
    void updateFrame(bool animated);
    void updateOffset(CGPoint offset);
    void setUpdateInterval();
    void update();
    void forceUpdate();
    bool updateNeeded();
    void runLoop();
    void updateDate();
    void updateText();
    void updateForStateChanged(NSNotification* notification);
    void updateForCityDidChange(NSNotification* notification);
    void queueWeatherUpdate();

private:
    // The period of the refresh timer for the label's current format.
    double updateInterval();
    // Asks the weather library for the current map once.
    void requestWeather();
    // A per-state setting read through the label's key set and its
    // settings object: false, 0 or nil once torn down.
    template <core::Accessor A>
    auto read(const labels::ShortKey<A>& key);
    // A setting shared by every state, read through the settings object.
    template <core::Accessor A>
    auto readShared(const core::SettingKey<A>& key);
    // Runs `body` as a spring animation with the shared animation settings,
    // or at once when starting the animation fails (logged as `operation`).
    void springAnimate(unsigned long options, const std::function<void()>& body, const char* operation, int line);
    bool tornDown() const { return !prefsController_; }

    unsigned long labelType_ = 0;
    objc::Ref<NSDictionary> prefsKeys_;
    int state_ = 0;
    objc::Ref<objc::Object> prefsController_;
    objc::Ref<NSDateFormatter> dateFormatter_;
    objc::Ref<NSDate> date_;
    objc::Ref<NSDictionary> weatherInfo_;
    CGSize maxSize_{0, 0};
    CGPoint superOffsetFromScreenOrigin_{0, 0};
    double lastUpdate_ = 0;
    objc::Ref<OS_dispatch_queue> serialQueue_;
    double shadowOpacity_ = 0;
    objc::Ref<NSArray> batteryStateNames_;
    CGSize attatchmentSize_{0, 0};
    objc::Ref<NSParagraphStyle> paragraphStyle_;
    // The periodic refresh timer, kept so that teardown can stop it.
    objc::Ref<NSTimer> updateTimer_;
    // The per-state keys built for one key set and state, by short key: a
    // refresh asks for some forty settings, most of them the format's.
    struct StateKeys {
        objc::Ref<NSDictionary> keySet;
        int state = 0;
        std::map<std::string, objc::Ref<NSString>, std::less<>> byShortKey;
    };
    StateKeys stateKeys_;
    // The values the shared settings object answered, by short key
    // (per-state settings) or key (shared settings) and type. They hold while
    // that object has not re-read its files and the key set and state are
    // the ones they were read in; any other settings object (a test's) is
    // asked at every read. A key is told by the address of its text, which a
    // key constant keeps for the process: two constants of one text merely
    // take two entries.
    using SettingValue = std::variant<bool, int, float, double, objc::Ref<NSString>, objc::Ref<UIColor>>;
    struct ReadSetting {
        const char* key;
        bool perState;
        SettingValue value;
    };
    struct ReadSettings {
        unsigned long generation = 0;
        objc::Ref<NSDictionary> keySet;
        int state = 0;
        std::vector<ReadSetting> values;
    };
    ReadSettings readSettings_;
    // The remembered values, emptied first when they no longer hold; null
    // when the label's settings object is not the shared one.
    std::vector<ReadSetting>* currentReadSettings();
    // The value read with `read` or `readShared` and remembered under `key`.
    template <class Value, class ReadNow>
    Value remembered(const char* key, bool perState, const ReadNow& readNow);
    // How much more room the last icon takes in the text than its size:
    // its inset from the text before it and its bounds rounded out to
    // whole points.
    double iconAdvanceBeyondSize_ = 0;
};

namespace detail {

// A setting read with its key's accessor from `provider`; a missing key
// reads as false, 0 or nil without asking.
template <core::Accessor A>
auto readSetting(objc::Object* provider, NSString* key) {
    using core::Accessor;
    if constexpr (A == Accessor::Bool) return key ? objc::send(provider, host::msg::boolForKey, key) : false;
    else if constexpr (A == Accessor::Int) return key ? objc::send(provider, host::msg::intForKey, key) : 0;
    else if constexpr (A == Accessor::Float) return key ? objc::send(provider, host::msg::floatForKey, key) : 0.0f;
    else if constexpr (A == Accessor::Double) return key ? objc::send(provider, host::msg::doubleForKey, key) : 0.0;
    else if constexpr (A == Accessor::String)
        return key ? objc::send(provider, host::msg::stringForKey, key) : objc::Ref<NSString>();
    else return key ? objc::send(provider, host::msg::colorForKey, key) : objc::Ref<UIColor>();
}

} // namespace detail

template <class Value, class ReadNow>
Value HVFormatLabel::remembered(const char* key, bool perState, const ReadNow& readNow) {
    std::vector<ReadSetting>* values = currentReadSettings();
    if (!values) return readNow();
    for (const ReadSetting& known : *values)
        if (known.key == key && known.perState == perState && std::holds_alternative<Value>(known.value))
            return std::get<Value>(known.value);
    Value value = readNow();
    values->push_back({key, perState, value});
    return value;
}

template <core::Accessor A>
auto HVFormatLabel::read(const labels::ShortKey<A>& key) {
    using Value = decltype(detail::readSetting<A>(nullptr, nullptr));
    return remembered<Value>(key.name.c_str(), true, [&] {
        return detail::readSetting<A>(prefsController_.get(), prefsKeyforStatefromKey(key.name).get());
    });
}

template <core::Accessor A>
auto HVFormatLabel::readShared(const core::SettingKey<A>& key) {
    using Value = decltype(detail::readSetting<A>(nullptr, nullptr));
    return remembered<Value>(key.name.c_str(), false, [&] { return detail::readSetting<A>(prefsController_.get(), key.name); });
}

} // namespace labels
