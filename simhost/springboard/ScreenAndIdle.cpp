/*
 * Tracks whether the display is lit and passes each real change on to the lock screen. A
 * notification wake goes through the notification screen controller to the backlight controller,
 * which finds the lock screen through SBLockScreenManager, takes it out of screen-off mode and has
 * the manager make a new idle timer. The lock screen must therefore be presented before the
 * display is turned on if it is to hear about it. The timer itself only stores values and
 * schedules nothing.
 */
#include "simhost/springboard/ScreenAndIdle.h"

#include "foundation/Clock.h"
#include "simhost/springboard/SBDashBoardViewController.h"
#include "simhost/springboard/SBLockScreenManager.h"

using namespace objc;
namespace sb = springboard::msg;

namespace {
// The owning slot for the singleton; shared() fills it and resetShared() empties it.
Ref<SBBacklightController>& sharedBacklight() {
    static Ref<SBBacklightController> instance;
    return instance;
}
Ref<SBNCScreenController>& sharedScreenController() {
    static Ref<SBNCScreenController> instance;
    return instance;
}
Ref<Object> sharedBacklightImp(id, SEL) { return Ref<Object>(SBBacklightController::shared()); }
Ref<Object> sharedScreenControllerImp(id, SEL) { return Ref<Object>(SBNCScreenController::shared()); }

// Looks the controller up through a message on each call, so a replaced method is respected and no
// stale pointer is cached. The result is null when nothing has been presented or the object is of
// another class. It is borrowed: the local Ref ends on return, and the manager's own reference
// keeps the controller alive.
SBLockScreenViewControllerBase* lockScreenController() {
    Ref<Object> controller = send(SBLockScreenManager::shared(), sb::lockScreenViewController);
    return dynamic_cast<SBLockScreenViewControllerBase*>(controller.get());
}
} // namespace

// SBBacklightController

Class* SBBacklightController::staticClass() {
    static Class* cls = defineClass<SBBacklightController>("SBBacklightController", Object::staticClass(), [](Class* c) {
        addMethod(c->metaclass(), sb::sharedInstance, &sharedBacklightImp);
        addMethod(c, sb::turnOnScreenFullyWithBacklightSource,
                  implementation<&SBBacklightController::turnOnScreenFullyWithBacklightSource>);
        addMethod(c, sb::screenIsOn, implementation<&SBBacklightController::screenIsOn>);
        c->addIvar("_screenIsOn", &SBBacklightController::screenIsOn_);
        c->addIvar("_lastBacklightSource", &SBBacklightController::lastBacklightSource_);
    });
    return cls;
}

// A new controller starts with the screen off, so the first request to light it counts as a
// change.
SBBacklightController* SBBacklightController::shared() {
    if (!sharedBacklight()) sharedBacklight() = make<SBBacklightController>();
    return sharedBacklight().get();
}

void SBBacklightController::resetShared() { sharedBacklight() = nullptr; }

// Lights the display and informs the lock screen once per change from off to on.
void SBBacklightController::turnOnScreenFullyWithBacklightSource(long source) {
    // Recorded before the early return, so a request made while the screen is already on still
    // updates the last source.
    lastBacklightSource_ = source;
    // Without this test a repeated request would restart the idle countdown.
    if (screenIsOn_) return;
    screenIsOn_ = true;
    // With no lock screen presented, the display still turns on but there is nobody to tell and no
    // countdown to start.
    if (SBLockScreenViewControllerBase* controller = lockScreenController()) {
        send(controller, sb::setInScreenOffMode, false);
        SBLockScreenManager::shared()->restartIdleTimer();
    }
}

// The opposite change; a second call in the dark does nothing. The idle timer is left as it was,
// since turning the screen on replaces it.
void SBBacklightController::turnOffScreen() {
    if (!screenIsOn_) return;
    // Cleared before the message goes out, so a handler that asks screenIsOn gets false.
    screenIsOn_ = false;
    send(lockScreenController(), sb::setInScreenOffMode, true);
}

// SBManualIdleTimer

Class* SBManualIdleTimer::staticClass() {
    static Class* cls = defineClass<SBManualIdleTimer>("SBManualIdleTimer", Object::staticClass(), [](Class* c) {
        addMethod(c, sb::initWithInterval, implementation<&SBManualIdleTimer::initWithInterval>);
        addMethod(c, sb::interval, implementation<&SBManualIdleTimer::interval>);
        c->addIvar("_interval", &SBManualIdleTimer::interval_);
        c->addIvar("_startTime", &SBManualIdleTimer::startTime_);
    });
    return cls;
}

// Runs the superclass init first, then stores the interval and the present media time. There is no
// restart method: a new countdown needs a new object.
Ref<Object> SBManualIdleTimer::initWithInterval(double interval) {
    Ref<Object> self = sendSuper(this, staticClass(), objc::msg::init);
    interval_ = interval;
    startTime_ = foundation::currentMediaTime();
    return self;
}

// SBNCScreenController

Class* SBNCScreenController::staticClass() {
    static Class* cls = defineClass<SBNCScreenController>("SBNCScreenController", Object::staticClass(), [](Class* c) {
        addMethod(c->metaclass(), sb::sharedInstance, &sharedScreenControllerImp);
        addMethod(c, sb::turnOnScreenForNotificationRequest,
                  implementation<&SBNCScreenController::turnOnScreenForNotificationRequest>);
        c->addIvar("_wakeRequests", &SBNCScreenController::wakeRequests_);
    });
    return cls;
}

SBNCScreenController* SBNCScreenController::shared() {
    if (!sharedScreenController()) sharedScreenController() = make<SBNCScreenController>();
    return sharedScreenController().get();
}

void SBNCScreenController::resetShared() { sharedScreenController() = nullptr; }

// The request itself is not examined. Each call counts as one wake, even if the screen is already
// on, in which case the backlight controller only records the source.
void SBNCScreenController::turnOnScreenForNotificationRequest(id) {
    ++wakeRequests_;
    // Sent as a message rather than called directly, so a replacement of the backlight method also
    // covers wakes by notification.
    send(SBBacklightController::shared(), sb::turnOnScreenFullyWithBacklightSource,
         static_cast<long>(SBBacklightSourceNotification));
}
