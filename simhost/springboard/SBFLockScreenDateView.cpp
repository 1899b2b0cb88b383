/*
 * Shows the time and the date in two labels and registers the view and its colour settings with
 * the runtime. initWithFrame builds the labels, then colours and fills them; joining a superview
 * refreshes the text and starts a chain of one-shot ticks on the main run loop. A tick rewrites
 * the labels and schedules its successor, with minuteTick_ holding the id of the pending one so
 * that the destructor can cancel it.
 */
#include "simhost/springboard/SBFLockScreenDateView.h"

#include "foundation/Clock.h"
#include "foundation/NSRunLoop.h"
#include "simhost/springboard/SpringboardSupport.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"

#include <cmath>

using namespace objc;
namespace sb = springboard::msg;

namespace {
// The two heights stack: the time covers 0 to 90 and the date 90 to 118, so changing the first
// also moves the date.
constexpr double kTimeLabelHeight = 90;
constexpr double kDateLabelHeight = 28;
} // namespace

// _UILegibilitySettings

Class* _UILegibilitySettings::staticClass() {
    static Class* cls = defineClass<_UILegibilitySettings>("_UILegibilitySettings", Object::staticClass(), [](Class* c) {
        addMethod(c, sb::primaryColor, implementation<&_UILegibilitySettings::primaryColor>);
        addMethod(c, sb::setPrimaryColor, implementation<&_UILegibilitySettings::setPrimaryColor>);
        addMethod(c, sb::secondaryColor, implementation<&_UILegibilitySettings::secondaryColor>);
        addMethod(c, sb::setSecondaryColor, implementation<&_UILegibilitySettings::setSecondaryColor>);
        c->addIvar("_primaryColor", &_UILegibilitySettings::primaryColor_);
        c->addIvar("_secondaryColor", &_UILegibilitySettings::secondaryColor_);
    });
    return cls;
}

// Builds a new object on each call, so a caller may change its colours without touching another
// view's settings. The primary is opaque white, the secondary black at 30 percent.
Ref<_UILegibilitySettings> _UILegibilitySettings::lightContent() {
    Ref<_UILegibilitySettings> settings = make<_UILegibilitySettings>();
    settings->primaryColor_ = UIColor::white(1, 1);
    settings->secondaryColor_ = UIColor::white(0, 0.3);
    return settings;
}

// SBFLockScreenDateView

Class* SBFLockScreenDateView::staticClass() {
    static Class* cls = defineClass<SBFLockScreenDateView>("SBFLockScreenDateView", UIView::staticClass(), [](Class* c) {
        using V = SBFLockScreenDateView;
        addMethod(c, sdk::initWithFrame, implementation<&V::initWithFrame>);
        addMethod(c, sb::setContentAlphaWithSubtitleVisible, implementation<&V::setContentAlphaWithSubtitleVisible>);
        addMethod(c, sb::contentAlpha, implementation<&V::contentAlpha>);
        addMethod(c, sb::isSubtitleHidden, implementation<&V::isSubtitleHidden>);
        addMethod(c, sb::legibilitySettings, implementation<&V::legibilitySettings>);
        addMethod(c, sb::setLegibilitySettings, implementation<&V::setLegibilitySettings>);
        addMethod(c, sdk::didMoveToSuperview, implementation<&V::didMoveToSuperview>);
        addMethod(c, sdk::layoutSubviews, implementation<&V::layoutSubviews>);
        c->addIvar("_timeLabel", &V::timeLabel_);
        c->addIvar("_dateSubtitleView", &V::dateSubtitleView_);
        c->addIvar("_legibilitySettings", &V::legibilitySettings_);
        c->addIvar("_contentAlpha", &V::contentAlpha_);
        c->addIvar("_subtitleHidden", &V::subtitleHidden_);
    });
    return cls;
}

Ref<UIView> SBFLockScreenDateView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    if (!self) return self;
    timeLabel_ = springboard::makeLabel("", 82, nullptr, UIFontWeightThin);
    dateSubtitleView_ = springboard::makeLabel("", 22, nullptr);
    for (UILabel* label : {timeLabel_.get(), dateSubtitleView_.get()}) {
        send(label, sdk::setTextAlignment, 1L);
        send(this, sdk::addSubview, static_cast<UIView*>(label));
    }
    // The settings must be in place before applyLegibility, which reads the text colour from them.
    legibilitySettings_ = _UILegibilitySettings::lightContent();
    applyLegibility();
    updateLabels();
    return self;
}

// The alpha goes to the two labels and not to the view itself, and is stored as given, with no
// clamping. With (0.5, false) both labels get 0.5, the date is hidden and isSubtitleHidden() turns
// true.
void SBFLockScreenDateView::setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible) {
    contentAlpha_ = alpha;
    subtitleHidden_ = !subtitleVisible;
    send(timeLabel_, sdk::setAlpha, alpha);
    send(dateSubtitleView_, sdk::setAlpha, alpha);
    send(dateSubtitleView_, sdk::setHidden, subtitleHidden_);
}

void SBFLockScreenDateView::setLegibilitySettings(id settings) {
    Ref<_UILegibilitySettings> typed(dynamic_cast<_UILegibilitySettings*>(settings));
    // The cast gives null both for a null argument and for an object of another class. Null goes
    // on to replace the stored settings; another class leaves the old ones in force.
    if (settings && !typed) {
        platformLog("SBFLockScreenDateView: legibility settings of another class ignored");
        return;
    }
    legibilitySettings_ = typed;
    applyLegibility();
}

// Copies the primary colour to both labels once. Changing a colour on the settings object later
// does not reach the labels until setLegibilitySettings is called again.
void SBFLockScreenDateView::applyLegibility() {
    Ref<Object> primary = send(legibilitySettings_, sb::primaryColor);
    auto* color = dynamic_cast<UIColor*>(primary.get());
    send(timeLabel_, sdk::setTextColor, color);
    send(dateSubtitleView_, sdk::setTextColor, color);
}

void SBFLockScreenDateView::didMoveToSuperview() {
    // A removal also lands here, with no superview; a tick already pending stays scheduled.
    if (!superview()) return;
    updateLabels();
    // Without this check, moving the view to another parent would start a second chain of ticks
    // beside the first.
    if (!minuteTick_) scheduleMinuteTick();
}

SBFLockScreenDateView::~SBFLockScreenDateView() {
    if (minuteTick_) NSRunLoop::main()->cancel(minuteTick_);
}

void SBFLockScreenDateView::scheduleMinuteTick() {
    // At 125.5 seconds the remainder is 5.5 and the wait 54.5; exactly on a minute the wait is a
    // full 60, not 0. Measuring again at each tick keeps a late one from delaying those after it.
    double untilNextMinute = 60 - std::fmod(foundation::currentSecondsSince1970(), 60.0);
    // The capture is weak because the chain renews itself: a strong one would keep the view alive
    // for good.
    minuteTick_ = NSRunLoop::main()->schedule(foundation::currentMediaTime() + untilNextMinute, [weak = Weak<SBFLockScreenDateView>(this)] {
        if (Ref<SBFLockScreenDateView> view = weak.lock()) {
            view->updateLabels();
            view->scheduleMinuteTick();
        }
    });
}

void SBFLockScreenDateView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    send(timeLabel_, sdk::setFrame, CGRectMake(0, 0, bounds.size.width, kTimeLabelHeight));
    send(dateSubtitleView_, sdk::setFrame, CGRectMake(0, kTimeLabelHeight, bounds.size.width, kDateLabelHeight));
}

// Sets both labels without comparing old and new text, so the date turns over with the tick at
// midnight.
void SBFLockScreenDateView::updateLabels() {
    send(timeLabel_, sdk::setText, NSString::from(springboard::formatNow("H:mm")).get());
    send(dateSubtitleView_, sdk::setText, NSString::from(springboard::formatNow("EEEE, MMMM d")).get());
}
