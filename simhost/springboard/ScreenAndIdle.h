#pragma once
// The display and the idle timer: the backlight controller turns the
// screen on and off and tells the lock screen; the notification screen
// controller wakes the display for an arriving notification; a manual idle
// timer is the lock screen's countdown to dimming.

#include "simhost/springboard/SpringboardMessages.h"

// Where a request to light the display came from.
enum SBBacklightSource : long {
    SBBacklightSourceHomeButton = 1,
    SBBacklightSourceLockButton = 2,
    SBBacklightSourceNotification = 19,
};

class SBBacklightController : public objc::Object {
public:
    static objc::Class* staticClass();
    // The process's one controller (the class message sharedInstance).
    static SBBacklightController* shared();
    static void resetShared();

    void turnOnScreenFullyWithBacklightSource(long source);
    // The lock button: the display goes dark and the lock screen learns it
    // is in screen-off mode.
    void turnOffScreen();
    bool screenIsOn() { return screenIsOn_; }

private:
    bool screenIsOn_ = false;
    long lastBacklightSource_ = 0;
};

// The idle countdown the lock screen starts when it is presented and when
// the display comes on. The simulated device never sleeps by itself: the
// timer records its interval and start, and the display goes off only when
// a scenario turns it off.
class SBManualIdleTimer : public objc::Object {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> initWithInterval(double interval);
    double interval() { return interval_; }

private:
    double interval_ = 0;
    double startTime_ = 0;  // run-loop seconds when the countdown began
};

class SBNCScreenController : public objc::Object {
public:
    static objc::Class* staticClass();
    static SBNCScreenController* shared();
    static void resetShared();

    void turnOnScreenForNotificationRequest(objc::id request);

private:
    long wakeRequests_ = 0;
};
