// Where a format label sits and when it refreshes. The label places the
// point at its alignment fractions on the same fractions of the screen, in
// its superview's coordinates, and refreshes on its periodic timer, on
// state changes, screen wake, ColorFlow changes and new weather. A refresh
// runs four steps on the label's serial queue: date, text, frame, shadow.

#include "labels/HVFormatLabel.h"

#include "core/NotificationNames.h"
#include "core/QVLProvider.h"
#include "core/SettingsKeys.h"
#include "foundation/Clock.h"
#include "foundation/NSNotification.h"
#include "host/SpringBoard.h"
#include "labels/FormatLabelMessages.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"

namespace labels {

namespace m = labels::msg;
using objc::Ref;

namespace {

constexpr double kMinutes = 60;
constexpr double kSeconds = 1;
constexpr double kHourly = 3600;
constexpr double kRefreshSpacing = 1.0;
constexpr float kTextFadeDuration = 0.15f;
constexpr double kWeatherSettleDelay = 0.5;

inline constexpr NSStringConstant kMinutesPattern{"mm"};
inline constexpr NSStringConstant kSecondsPattern{"ss"};

} // namespace

void HVFormatLabel::updateFrame(bool animated) {
    Ref<UIFont> font = objc::send(this, sdk::font);
    Ref<NSString> text = objc::send(this, sdk::text);
    Ref<NSDictionary> attributes = NSDictionary::with({{NSFontAttributeName.c_str(), font}});
    CGSize size = objc::send(text, sdk::boundingRectWithSizeOptionsAttributesContext, maxSize_,
                             NSStringDrawingUsesLineFragmentOrigin, attributes.get(), nullptr)
                      .size;
    if (labelType_ == WeatherLabel) {
        // The icon's inset and rounding count too, or the last word of a
        // line with the icon would not fit and wrap out of sight (departs:
        // see docs/DEPARTURES.md).
        size.width += attatchmentSize_.width + iconAdvanceBeyondSize_;
        size.height += attatchmentSize_.height;
    } else if (objc::send(this, m::has, kStarMark) || objc::send(this, m::has, kLineBreak) ||
               objc::send(this, m::has, kBackslashN)) {
        size.height += objc::send(font, sdk::lineHeight);
    }
    double ax = read(kAlignmentX), ay = read(kAlignmentY);
    CGRect frame = CGRectMake(ax * maxSize_.width - (size.width * ax + superOffsetFromScreenOrigin_.x),
                              ay * maxSize_.height - (size.height * ay + superOffsetFromScreenOrigin_.y), size.width,
                              size.height);
    auto place = [this, frame] { objc::send(this, sdk::setFrame, frame); };
    if (!animated) return place();
    springAnimate(UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState, place, "updateFrame",
                  __LINE__);
}

void HVFormatLabel::updateOffset(CGPoint offset) {
    superOffsetFromScreenOrigin_ = offset;
    objc::send(this, m::updateFrame, false);
}

double HVFormatLabel::updateInterval() {
    // Minutes first: a format with minutes and seconds refreshes each minute.
    if (labelType_ == TimeLabel && objc::send(this, m::has, kMinutesPattern)) return kMinutes;
    if (labelType_ == TimeLabel && objc::send(this, m::has, kSecondsPattern)) return kSeconds;
    if (labelType_ == WeatherLabel) {
        // A period of zero or less would make a timer that never rests
        // (departs: see docs/DEPARTURES.md).
        int seconds = readShared(core::keys::kQVLWeatherUpdateInterval);
        return seconds > 0 ? seconds : kHourly;
    }
    return kHourly;
}

void HVFormatLabel::setUpdateInterval() {
    if (tornDown()) return;
    objc::send(updateTimer_, sdk::invalidate);
    updateTimer_ = objc::send(NSTimer::staticClass(), sdk::scheduledTimerWithTimeIntervalTargetSelectorUserInfoRepeats,
                              updateInterval(), this, m::update.sel(), nullptr, true);
    objc::send(this, m::update);
}

void HVFormatLabel::update() {
    if (objc::send(this, m::updateNeeded)) objc::send(this, m::runLoop);
}

void HVFormatLabel::forceUpdate() { objc::send(this, m::runLoop); }

bool HVFormatLabel::updateNeeded() {
    Ref<objc::Object> manager = objc::send(objc::objc_getClass(host::kSBLockScreenManager), host::msg::sharedInstance);
    if (!objc::send(manager, host::msg::isLockScreenVisible)) return false;
    if (core::QVLProvider::sharedRuntimeProvider()->boolFor(core::runtime::kQVLScreenOff)) return false;
    if (foundation::currentMediaTime() - lastUpdate_ >= kRefreshSpacing) return true;
    // Within the second only a label that shows nothing yet refreshes.
    return objc::send(objc::send(this, sdk::attributedText), sdk::length) == 0;
}

void HVFormatLabel::runLoop() {
    lastUpdate_ = foundation::currentMediaTime();
    // Four blocks on the label's queue, each waited for: a step never
    // overlaps a step of another refresh of this label, and the view work
    // stays on the calling thread.
    auto onQueue = [this](const dispatch_block_t& block) {
        if (serialQueue_) dispatch_sync(serialQueue_.get(), block);
        else block();
    };
    onQueue([this] { objc::send(this, m::updateDate); });
    onQueue([this] { objc::send(this, m::updateText); });
    onQueue([this] { objc::send(this, m::updateFrame, true); });
    onQueue([this] { objc::send(this, m::updateShadow); });
}

void HVFormatLabel::updateDate() { date_ = objc::send(NSDate::staticClass(), sdk::date); }

void HVFormatLabel::updateText() {
    objc::send(UIView::staticClass(), sdk::transitionWithViewDurationOptionsAnimationsCompletion, static_cast<UIView*>(this),
               double(kTextFadeDuration), static_cast<unsigned long>(UIViewAnimationOptionTransitionCrossDissolve),
               std::function<void()>([this] { objc::send(this, sdk::setAttributedText, objc::send(this, m::attributedString).get()); }),
               std::function<void(bool)>());
}

void HVFormatLabel::updateForStateChanged(NSNotification*) {
    // The store is the truth; the notification's user info is not read.
    int current = core::QVLProvider::sharedRuntimeProvider()->intFor(core::runtime::kQVLState);
    if (state_ == current) return;
    state_ = current;
    objc::send(this, m::forceUpdate);
}

void HVFormatLabel::updateForCityDidChange(NSNotification* notification) {
    weatherInfo_ = objc::send(notification, sdk::userInfo);
    objc::send(this, m::forceUpdate);
}

void HVFormatLabel::queueWeatherUpdate() {
    if (labelType_ == WeatherLabel) requestWeather();
}

void HVFormatLabel::requestWeather() {
    Ref<objc::Object> library =
        objc::send(objc::objc_getClass(host::kHVWeatherInformationProvider), host::msg::weatherSharedProvider);
    if (!objc::respondsTo(library.get(), host::msg::updatedWeatherWithCompletion)) return;
    // The request does not keep the label: a label torn down or gone by the
    // time the weather arrives ignores it.
    objc::send(library, host::msg::updatedWeatherWithCompletion, [weak = objc::Weak<HVFormatLabel>(this)](NSDictionary* weather) {
        Ref<HVFormatLabel> label = weak.lock();
        if (!label || label->tornDown()) return;
        label->weatherInfo_ = weather;
        objc::send(label, sdk::performSelectorWithObjectAfterDelay, m::forceUpdate.sel(), nullptr, kWeatherSettleDelay);
    });
}

} // namespace labels
