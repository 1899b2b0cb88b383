#pragma once
// The lock screen's owner: presents the dashboard, knows whether it is
// visible and keeps the idle timer of the current presentation.

#include "simhost/springboard/SpringboardMessages.h"

class SBDashBoardViewController;
class SBManualIdleTimer;

class SBLockScreenManager : public objc::Object {
public:
    static objc::Class* staticClass();
    static SBLockScreenManager* shared();
    static void resetShared();

    bool isLockScreenVisible();
    objc::Ref<objc::Object> lockScreenViewController();

    // Shows the dashboard and starts an idle countdown.
    void presentLockScreen(SBDashBoardViewController* controller);
    // The device unlocked: no lock screen, no controller, no countdown.
    void dismissLockScreen();
    // The display came on over the lock screen: a fresh countdown.
    void restartIdleTimer();
    SBManualIdleTimer* idleTimer() const { return idleTimer_.get(); }

private:
    objc::Ref<SBDashBoardViewController> lockScreenViewController_;
    objc::Ref<SBManualIdleTimer> idleTimer_;
    bool lockScreenVisible_ = false;
};
