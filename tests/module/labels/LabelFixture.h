#pragma once
// Format labels inside the simulated host: the module loaded, settings
// written as the settings bundle writes them, and labels made with the zero
// frame, the screen size and an offset, added to the host's date view as
// the date view takeover will add them. Labels are reached only through
// their class name and messages.

#include "../ModuleHostFixture.h"

#include "foundation/NSNumber.h"
#include "objc/Log.h"
#include "uikit/CALayer.h"
#include "uikit/NSAttributedString.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"

#include <cctype>
#include <string>

namespace labeltest {

using namespace objc;

// The label's messages as the date view declares them.
inline const Message<Ref<UILabel>(CGRect, CGSize, CGPoint, unsigned long, int)> initLabel{
    "initWithFrame:maxSize:superOffset:type:state:"};
inline const Message<void(unsigned long)> setType{"setType:"};
inline const Message<Ref<NSString>(NSString*)> prefsKeyforStatefromKey{"prefsKeyforStatefromKey:"};
inline const Message<void()> teardown{"teardown"};
inline const Message<Ref<NSString>()> formatString{"formatString"};
inline const Message<bool(UIColor*)> isColorLight{"isColorLight:"};
inline const Message<Ref<UIColor>()> shadowColorForLabel{"shadowColorForLabel"};
inline const Message<void(CGPoint)> updateOffset{"updateOffset:"};
inline const Message<void()> update{"update"};
inline const Message<void()> forceUpdate{"forceUpdate"};
inline const Message<unsigned long()> labelType{"labelType"};
inline const Message<int()> state{"state"};
inline const Message<Ref<Object>()> prefsController{"prefsController"};
inline const Message<Ref<NSDictionary>()> weatherInfo{"weatherInfo"};
inline const Message<void(NSDictionary*)> setWeatherInfo{"setWeatherInfo:"};
inline const Message<double()> lastUpdate{"lastUpdate"};
inline const Message<CGSize()> attatchmentSize{"attatchmentSize"};
inline const Message<void(CGSize)> setAttatchmentSize{"setAttatchmentSize:"};

inline const Message<void()> postStateChangedNotification{"postStateChangedNotification"};
inline const Message<Ref<Object>()> sharedProvider{"sharedProvider"};
inline const Message<Ref<NSDictionary>()> currentWeather{"currentWeather"};

enum Type : unsigned long { Date = 0, Time = 1, Weather = 2 };

// A log line of the module with its source line number written as N:
// "-[HVFormatLabel update] [Line 123] ..." becomes "... [Line N] ...".
inline std::string withLineNumberN(std::string line) {
    const std::string mark = "[Line ";
    for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + 1)) {
        size_t digits = at + mark.size(), end = digits;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        if (end > digits && end < line.size() && line[end] == ']') line.replace(digits, end - digits, "N");
    }
    return line;
}

class LabelTest : public ModuleHostTest {
protected:
    UIView* dateView() { return viewOfClass("SBFLockScreenDateView"); }
    CGSize screenSize() { return send(send(UIScreen::staticClass(), sdk::mainScreen), sdk::bounds).size; }

    Ref<UILabel> makeLabel(unsigned long type, int labelState, CGPoint offset = {0, 0}) {
        Ref<UILabel> label = send(send(objc_getClass("HVFormatLabel"), objc::msg::alloc), initLabel, CGRectZero, screenSize(), offset,
                                  type, labelState);
        send(dateView(), sdk::addSubview, static_cast<UIView*>(label.get()));
        return label;
    }

    // The runtime store's state as the notification list and media would set it.
    static void setRuntimeState(int value) { setRuntimeValue("kQVLState", NSNumber::withInt(value)); }

    static void postLocal(const char* name) {
        NSNotificationCenter::defaultCenter()->post(NSString::from(name).get(), nullptr, nullptr);
    }

    Ref<NSDictionary> libraryWeather() {
        return send(send(objc_getClass("HVWeatherInformationProvider"), sharedProvider), currentWeather);
    }

    static std::string textOf(UILabel* label) { return stringText(send(label, sdk::text).get()); }
    static bool hasText(UILabel* label) { return static_cast<bool>(send(label, sdk::text)); }
    static CALayer* layerOf(UILabel* label) { return send(label, sdk::layer).get(); }
    // The timer a label refreshes on, once it has one.
    static Ref<Object> timerOf(UILabel* label) { return objc::valueForKey(label, "updateTimer"); }
};

} // namespace labeltest
