#pragma once
// The lock screen's controllers: the base that knows about screen-off mode
// and the dashboard that builds the pages, follows the page the user
// settles on, presents the clock and answers the status bar's questions.

#include "simhost/springboard/SpringboardMessages.h"
#include "uikit/UIViewController.h"

class SBDashBoardMainPageContentViewController;
class SBDashBoardMainPageView;
class SBDashBoardNotificationListViewController;
class SBDashBoardScrollModifierSettings;
class SBDashBoardTodayPageView;
class SBDashBoardView;
class SBFLockScreenDateView;

class SBLockScreenViewControllerBase : public UIViewController {
public:
    static objc::Class* staticClass();

    void setInScreenOffMode(bool screenOff) { inScreenOffMode_ = screenOff; }
    bool isInScreenOffMode() { return inScreenOffMode_; }

private:
    bool inScreenOffMode_ = false;
};

class SBDashBoardViewController : public SBLockScreenViewControllerBase {
public:
    static objc::Class* staticClass();

    enum : long { kTodayPageIndex = 0, kMainPageIndex = 1, kPageCount = 2 };

    void loadView();
    long lastSettledPageIndex() { return lastSettledPageIndex_; }
    long indexOfTodayPage() { return kTodayPageIndex; }
    long indexOfMainPage() { return kMainPageIndex; }
    void updatePageControl();
    void transitionChargingViewToVisible(bool visible, bool showBattery, bool animated);
    bool wantsTimeInStatusBar();
    bool shouldShowLockStatusBarTime();

    // The host's flows.
    void presentLockScreen();
    void settleOnPage(long index);
    // Something on the main page appeared or went (notifications, media):
    // the clock and the status bar are presented anew.
    void presentationChanged();
    // Media started or stopped: the content controller decides whether the
    // controls show, and the clock is presented after that, if they came
    // or went.
    void updateMediaControls();
    // The passcode keypad covers the lock screen: the clock gives way.
    void setPasscodeVisible(bool visible);
    void powerSourceChanged(bool pluggedIn);

    SBDashBoardView* dashBoardView();
    SBDashBoardMainPageView* mainPageView() const { return mainPageView_.get(); }
    SBDashBoardTodayPageView* todayPageView() const { return todayPageView_.get(); }
    SBFLockScreenDateView* dateView() const { return dateView_.get(); }
    SBDashBoardNotificationListViewController* notificationListViewController() const {
        return notificationListViewController_.get();
    }
    SBDashBoardMainPageContentViewController* mainPageContentViewController() const {
        return mainPageContentViewController_.get();
    }
    SBDashBoardScrollModifierSettings* scrollModifierSettings() const { return scrollModifierSettings_.get(); }

private:
    void configureScrollModifierSettings();
    void updateStatusBar();

    objc::Ref<SBDashBoardMainPageView> mainPageView_;
    objc::Ref<SBDashBoardTodayPageView> todayPageView_;
    objc::Ref<SBFLockScreenDateView> dateView_;
    objc::Ref<SBDashBoardNotificationListViewController> notificationListViewController_;
    objc::Ref<SBDashBoardMainPageContentViewController> mainPageContentViewController_;
    objc::Ref<SBDashBoardScrollModifierSettings> scrollModifierSettings_;
    long lastSettledPageIndex_ = kMainPageIndex;
    bool passcodeVisible_ = false;
    bool chargingViewVisible_ = false;
    bool statusBarWantsTime_ = false;      // the last answers of the two
    bool statusBarShowsLockTime_ = false;  // status-bar questions
    long notificationListPriority_ = 0;    // what the list answered when presented
};
