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

    // Builds the window and the dashboard, presents the lock screen and
    // turns the display on.
    void showLockScreen();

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
    void pressDigit(int digit);
    void releaseDigit(int digit);

    void addWidget(const std::string& title);
    void longPressWidget(int index);

    std::vector<objc::Ref<objc::Object>> controllers() const;
    std::vector<objc::Ref<objc::Object>> objects() const;

private:
    simhost::MediaHost& media_;
    objc::Ref<UIWindow> window_;
    objc::Ref<SBDashBoardViewController> dashboard_;
    objc::Ref<NCNotificationLongLookView> longLook_;
    objc::Ref<SBUIPasscodeLockViewSimpleFixedDigitKeypad> keypad_;
    std::vector<objc::Ref<WGWidgetShortLookView>> widgets_;
};

} // namespace springboard
