/*
 * Builds the two-page lock screen and keeps its clock, page dots, weather pad and status-bar
 * answers in step with what is showing. loadView creates the views and child controllers, and
 * presentLockScreen loads them and settles on the main page. A settled page, a passcode change and
 * a change of the media controls all lead to presentationChanged, which works out the clock's look
 * from lastSettledPageIndex_, passcodeVisible_ and the content controller's answer. Much of the
 * traffic goes through send rather than direct calls, so it reaches the methods registered in
 * staticClass. Charging takes a separate path that leaves the clock alone.
 */
#include "simhost/springboard/SBDashBoardViewController.h"

#include "simhost/springboard/NotificationList.h"
#include "simhost/springboard/SBDashBoardMainPageContentViewController.h"
#include "simhost/springboard/SBDashBoardViews.h"
#include "simhost/springboard/SBFLockScreenDateView.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIScreen.h"

using namespace objc;
namespace sb = springboard::msg;

namespace {
// The host's scrolling tunables for the dashboard's pages.
constexpr double kMaxScrollDistance = 120;
constexpr bool kCancelScrollingIfTooMuchDrag = true;
constexpr double kAccumulatedDragThresholdPercentage = 60;
} // namespace

// SBLockScreenViewControllerBase

Class* SBLockScreenViewControllerBase::staticClass() {
    // The local static makes defineClass run once, on the first call. The superclass is an
    // argument, so it is defined before this class.
    static Class* cls = defineClass<SBLockScreenViewControllerBase>(
        "SBLockScreenViewControllerBase", UIViewController::staticClass(), [](Class* c) {
            addMethod(c, sb::setInScreenOffMode, implementation<&SBLockScreenViewControllerBase::setInScreenOffMode>);
            addMethod(c, sb::isInScreenOffMode, implementation<&SBLockScreenViewControllerBase::isInScreenOffMode>);
            // The name is tied to the C++ field by member pointer, so renaming the field means
            // changing this line too.
            c->addIvar("_inScreenOffMode", &SBLockScreenViewControllerBase::inScreenOffMode_);
        });
    return cls;
}

// SBDashBoardViewController

Class* SBDashBoardViewController::staticClass() {
    static Class* cls = defineClass<SBDashBoardViewController>(
        "SBDashBoardViewController", SBLockScreenViewControllerBase::staticClass(), [](Class* c) {
            using C = SBDashBoardViewController;
            // As in UIKit, the first request for the controller's view leads here, which
            // presentLockScreen relies on.
            addMethod(c, sdk::loadView, implementation<&C::loadView>);
            addMethod(c, sb::lastSettledPageIndex, implementation<&C::lastSettledPageIndex>);
            addMethod(c, sb::indexOfTodayPage, implementation<&C::indexOfTodayPage>);
            addMethod(c, sb::indexOfMainPage, implementation<&C::indexOfMainPage>);
            addMethod(c, sb::updatePageControl, implementation<&C::updatePageControl>);
            addMethod(c, sb::transitionChargingViewToVisible, implementation<&C::transitionChargingViewToVisible>);
            addMethod(c, sb::wantsTimeInStatusBar, implementation<&C::wantsTimeInStatusBar>);
            addMethod(c, sb::shouldShowLockStatusBarTime, implementation<&C::shouldShowLockStatusBarTime>);
            c->addIvar("_mainPageView", &C::mainPageView_);
            c->addIvar("_todayPageView", &C::todayPageView_);
            c->addIvar("_dateView", &C::dateView_);
            c->addIvar("_notificationListViewController", &C::notificationListViewController_);
            c->addIvar("_mainPageContentViewController", &C::mainPageContentViewController_);
            c->addIvar("_scrollModifierSettings", &C::scrollModifierSettings_);
            c->addIvar("_lastSettledPageIndex", &C::lastSettledPageIndex_);
            c->addIvar("_passcodeVisible", &C::passcodeVisible_);
            c->addIvar("_chargingViewVisible", &C::chargingViewVisible_);
            c->addIvar("_statusBarWantsTime", &C::statusBarWantsTime_);
            c->addIvar("_statusBarShowsLockTime", &C::statusBarShowsLockTime_);
            c->addIvar("_notificationListPriority", &C::notificationListPriority_);
        });
    return cls;
}

// Works on the local view and hands it over with setView only at the end. Calling dashBoardView()
// before that would ask for a view that is not set yet and, as in UIKit, start loading again.
void SBDashBoardViewController::loadView() {
    CGRect screen = UIScreen::mainScreen()->bounds();
    Ref<SBDashBoardView> view = UIView::create<SBDashBoardView>(screen);
    CGRect page = CGRectMake(0, 0, screen.size.width, screen.size.height);
    todayPageView_ = UIView::create<SBDashBoardTodayPageView>(page);
    mainPageView_ = UIView::create<SBDashBoardMainPageView>(page);
    // Pages are found by position, so this order has to match kTodayPageIndex (0) and
    // kMainPageIndex (1).
    view->scrollView()->setPageViews({todayPageView_, mainPageView_});
    // Has to follow setPageViews: the scroll view ignores an index outside its list, and with no
    // pages index 1 is outside.
    send(view->scrollView(), sb::scrollToPageAtIndex, static_cast<long>(kMainPageIndex), false);

    dateView_ = UIView::create<SBFLockScreenDateView>();
    view->setDateView(dateView_.get());

    // The content controller's view carries the media controls; the list
    // sits above it so notifications stay reachable over the controls.
    mainPageContentViewController_ = make<SBDashBoardMainPageContentViewController>();
    send(this, sdk::addChildViewController, static_cast<UIViewController*>(mainPageContentViewController_.get()));
    Ref<UIView> contentView = send(mainPageContentViewController_, sdk::view);
    send(contentView, sdk::setFrame, page);
    send(mainPageView_, sdk::addSubview, contentView.get());

    notificationListViewController_ = make<SBDashBoardNotificationListViewController>();
    send(this, sdk::addChildViewController, static_cast<UIViewController*>(notificationListViewController_.get()));
    Ref<UIView> listView = send(notificationListViewController_, sdk::view);
    send(listView, sdk::setFrame, page);
    send(mainPageView_, sdk::addSubview, listView.get());

    configureScrollModifierSettings();
    send(this, sdk::setView, static_cast<UIView*>(view.get()));
}

// Replaces the settings object with a new one. Its fields start at 0, false and 0, so each value
// has to be sent.
void SBDashBoardViewController::configureScrollModifierSettings() {
    scrollModifierSettings_ = make<SBDashBoardScrollModifierSettings>();
    send(scrollModifierSettings_, sb::setMaxScrollDistance, kMaxScrollDistance);
    send(scrollModifierSettings_, sb::setCancelScrollingIfTooMuchDrag, kCancelScrollingIfTooMuchDrag);
    send(scrollModifierSettings_, sb::setAccumulatedDragThresholdPercentage, kAccumulatedDragThresholdPercentage);
}

// Asking for the view loads it if needed. The cast gives null for a view of another class, and the
// callers here count on loadView's SBDashBoardView.
SBDashBoardView* SBDashBoardViewController::dashBoardView() {
    Ref<UIView> view = send(this, sdk::view);
    return dynamic_cast<SBDashBoardView*>(view.get());
}

void SBDashBoardViewController::updatePageControl() {
    dashBoardView()->pageControl()->setPages(kPageCount, lastSettledPageIndex_);
}

// The unnamed last argument is the animation flag; it is not used, so the view appears or goes at
// once.
void SBDashBoardViewController::transitionChargingViewToVisible(bool visible, bool showBattery, bool) {
    chargingViewVisible_ = visible;
    SBDashBoardChargingView* charging = dashBoardView()->chargingView();
    charging->setShowsBattery(showBattery);
    send(charging, sdk::setHidden, !visible);
}

// The big clock already shows the time on the main page; elsewhere the
// status bar shows it.
bool SBDashBoardViewController::wantsTimeInStatusBar() { return lastSettledPageIndex_ != kMainPageIndex; }
// Same rule as wantsTimeInStatusBar but a message of its own: true on page 0, false on page 1.
bool SBDashBoardViewController::shouldShowLockStatusBarTime() { return lastSettledPageIndex_ != kMainPageIndex; }

void SBDashBoardViewController::presentLockScreen() {
    // Called for its effect, not its result: loadView creates dateView_ and
    // notificationListViewController_, which are used below.
    send(this, sdk::view);
    // Over the wallpaper the clock is drawn vibrant, in light text.
    send(dashBoardView(), sb::setDateViewIsVibrant, true);
    send(dateView_, sb::setLegibilitySettings, static_cast<id>(_UILegibilitySettings::lightContent().get()));
    // The list content controller is ranked among the page's providers.
    notificationListPriority_ = send(notificationListViewController_, sb::presentationPriority);
    // Runs even when the main page is already current, so the dots, the weather pad, the clock and
    // the status bar are all refreshed.
    settleOnPage(kMainPageIndex);
}

// Expects 0 or 1. The index is stored before updatePageControl and presentationChanged, since both
// read it from lastSettledPageIndex_ rather than take it as an argument.
void SBDashBoardViewController::settleOnPage(long index) {
    SBDashBoardView* view = dashBoardView();
    send(view->scrollView(), sb::scrollToPageAtIndex, index, true);
    lastSettledPageIndex_ = index;
    send(this, sb::updatePageControl);
    // The pad shows on the today page only: index 0 sends false, index 1 sends true.
    send(todayPageView_->padView(), sdk::setHidden, index != kTodayPageIndex);
    // The clock is placed again for the page now in view.
    view->layoutDateView();
    presentationChanged();
}

void SBDashBoardViewController::presentationChanged() {
    // The date line gives way to the media controls and to the today page.
    bool media = send(mainPageContentViewController_, sb::isShowingMediaControls);
    // True only on the main page without media controls; on the today page it is false whatever
    // the media state.
    bool subtitleVisible = lastSettledPageIndex_ == kMainPageIndex && !media;
    // The passcode sets the alpha and leaves the subtitle flag alone, so the right date line is
    // already chosen when the clock returns.
    send(dateView_, sb::setContentAlphaWithSubtitleVisible, passcodeVisible_ ? 0.0 : 1.0, subtitleVisible);
    updateStatusBar();
}

// The device lays the page out after the visibility change, not inside
// it: by the time the clock is presented, the controller's call has
// returned and whoever follows the controls has heard of the change.
void SBDashBoardViewController::updateMediaControls() {
    // Read before the update, because a change can only be seen by comparing. Hidden then showing
    // presents the clock again; showing then still showing does nothing more.
    bool wasShowing = send(mainPageContentViewController_, sb::isShowingMediaControls);
    send(mainPageContentViewController_, sb::updateMediaControlsVisibility);
    if (send(mainPageContentViewController_, sb::isShowingMediaControls) != wasShowing) presentationChanged();
}

void SBDashBoardViewController::setPasscodeVisible(bool visible) {
    passcodeVisible_ = visible;
    presentationChanged();
}

// Keeps the answers in fields, so they stay as they were until the next presentationChanged.
void SBDashBoardViewController::updateStatusBar() {
    statusBarWantsTime_ = send(this, sb::wantsTimeInStatusBar);
    statusBarShowsLockTime_ = send(this, sb::shouldShowLockStatusBarTime);
}

// One flag serves as both visibility and battery, so unplugging hides the view and also turns its
// battery drawing off.
void SBDashBoardViewController::powerSourceChanged(bool pluggedIn) {
    send(this, sb::transitionChargingViewToVisible, pluggedIn, pluggedIn, true);
}
