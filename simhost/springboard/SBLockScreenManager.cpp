/*
 * Keeps the state of the lock screen in one shared object: the controller presented, a visibility
 * flag and an idle timer. Presenting fills in all three and dismissing clears them, while
 * restartIdleTimer replaces the timer alone. The shared object is made on first use and can be
 * dropped, after which the next use makes a new one.
 */
#include "simhost/springboard/SBLockScreenManager.h"

#include "simhost/springboard/SBDashBoardViewController.h"
#include "simhost/springboard/ScreenAndIdle.h"

using namespace objc;
namespace sb = springboard::msg;

namespace {
// The lock screen's own idle interval before the display dims.
constexpr double kLockScreenIdleInterval = 8;

// Returns a reference to the static slot itself, so shared() can fill it and resetShared() can
// empty it.
Ref<SBLockScreenManager>& sharedManager() {
    static Ref<SBLockScreenManager> instance;
    return instance;
}
Ref<Object> sharedInstanceImp(id, SEL) { return Ref<Object>(SBLockScreenManager::shared()); }
} // namespace

Class* SBLockScreenManager::staticClass() {
    static Class* cls = defineClass<SBLockScreenManager>("SBLockScreenManager", Object::staticClass(), [](Class* c) {
        addMethod(c->metaclass(), sb::sharedInstance, &sharedInstanceImp);
        addMethod(c, sb::isLockScreenVisible, implementation<&SBLockScreenManager::isLockScreenVisible>);
        addMethod(c, sb::lockScreenViewController, implementation<&SBLockScreenManager::lockScreenViewController>);
        c->addIvar("_lockScreenViewController", &SBLockScreenManager::lockScreenViewController_);
        c->addIvar("_idleTimer", &SBLockScreenManager::idleTimer_);
        c->addIvar("_lockScreenVisible", &SBLockScreenManager::lockScreenVisible_);
    });
    return cls;
}

SBLockScreenManager* SBLockScreenManager::shared() {
    if (!sharedManager()) sharedManager() = make<SBLockScreenManager>();
    return sharedManager().get();
}

void SBLockScreenManager::resetShared() { sharedManager() = nullptr; }

bool SBLockScreenManager::isLockScreenVisible() { return lockScreenVisible_; }

Ref<Object> SBLockScreenManager::lockScreenViewController() { return lockScreenViewController_; }

void SBLockScreenManager::presentLockScreen(SBDashBoardViewController* controller) {
    lockScreenViewController_ = controller;
    // The controller and the flag are set before the controller presents, so code that asks the
    // manager during the presentation already finds the lock screen visible.
    lockScreenVisible_ = true;
    controller->presentLockScreen();
    restartIdleTimer();
}

void SBLockScreenManager::dismissLockScreen() {
    lockScreenViewController_ = nullptr;
    idleTimer_ = nullptr;
    lockScreenVisible_ = false;
}

// Starts a countdown by making a new timer; the previous one is released here, not rewound.
void SBLockScreenManager::restartIdleTimer() {
    Ref<Object> timer = send(send(SBManualIdleTimer::staticClass(), objc::msg::alloc), sb::initWithInterval,
                             kLockScreenIdleInterval);
    idleTimer_ = dynamic_ref_cast<SBManualIdleTimer>(timer);
}
