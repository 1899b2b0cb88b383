#pragma once
// The springboard side of the simulated host as one piece: registers its
// classes, builds the lock screen in a window and turns the host's events
// into the flows the real home screen runs (a notification arriving, the
// display turning off, a page settling, the keypad appearing...). Every
// step goes through messages, so a loaded library sees them.

#include "objc/Runtime.h"

#include <string>
#include <vector>

class SBDashBoardMainPageView;
class SBDashBoardViewController;
class SBUIPasscodeLockViewSimpleFixedDigitKeypad;
class UIImage;
class UIView;
class UIWindow;
class NCNotificationLongLookView;
class _UIBackdropView;
class WGWidgetShortLookView;

namespace simhost {
class MediaHost;
}

namespace springboard {

// Registers every springboard class in the runtime; idempotent.
void registerClasses();

class SpringBoard {
public:
    // `media` outlives the springboard; its views join the main page.
    explicit SpringBoard(simhost::MediaHost& media);
    ~SpringBoard();
    SpringBoard(const SpringBoard&) = delete;
    SpringBoard& operator=(const SpringBoard&) = delete;

    // Builds the window (once) and a new dashboard, presents the lock
    // screen and turns the display on. The widget cards added so far are
    // built again for the new today page, and media that plays shows its
    // controls.
    void showLockScreen();
    // The lock screen goes away: the dashboard, its controllers and its
    // whole view tree (the notifications listed, the keypad, the long look,
    // the media views) are released, and the lock-screen manager reports
    // no lock screen. The window stays, empty.
    void unlock();
    bool lockScreenShown() const { return dashboard_ != nullptr; }

    UIWindow* window() const { return window_.get(); }
    SBDashBoardViewController* dashboard() const { return dashboard_.get(); }
    SBDashBoardMainPageView* mainPageView() const;

    void screenOff();
    void screenOn();

    void notify(const std::string& app, const std::string& title, const std::string& message, UIImage* icon);
    void clearNotifications();
    // Out-of-range indices do nothing.
    void expand(int index);
    void collapse();
    void swipe(int index);

    void settlePage(long index);
    void powerSourceChanged(bool pluggedIn);

    void showPasscode();
    void dismissPasscode();
    void pressDigit(int digit);
    void releaseDigit(int digit);

    void addWidget(const std::string& title);
    // Holds a finger on card `index` for `seconds`.
    void longPressWidget(int index, double seconds);

    std::vector<objc::Ref<objc::Object>> controllers() const;
    std::vector<objc::Ref<objc::Object>> objects() const;

private:
    simhost::MediaHost& media_;
    objc::Ref<UIWindow> window_;
    objc::Ref<SBDashBoardViewController> dashboard_;
    objc::Ref<NCNotificationLongLookView> longLook_;
    // The expanded notification's full-screen blur of the lock screen behind it.
    objc::Ref<_UIBackdropView> longLookBackdrop_;
    objc::Ref<SBUIPasscodeLockViewSimpleFixedDigitKeypad> keypad_;
    // The keypad's own full-screen blur of the lock screen behind it.
    objc::Ref<_UIBackdropView> passcodeBackdrop_;
    void addWidgetCard(const std::string& title);

    std::vector<std::string> widgetTitles_;  // the user's widgets, kept across locks
    std::vector<objc::Ref<WGWidgetShortLookView>> widgets_;
};

} // namespace springboard
