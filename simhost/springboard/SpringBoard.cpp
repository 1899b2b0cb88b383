/*
 * Drives the simulated lock screen from host events. showLockScreen builds a dashboard, connects
 * it to the media host and presents it through the shared lock-screen manager; unlock takes this
 * apart again. In between, notifications, paging, power changes, widgets and the keypad are passed
 * on to the dashboard's parts. A non-null dashboard_ means that the lock screen is shown, and the
 * methods that need it return early otherwise. longLook_ and keypad_ mark in the same way what is
 * presented over it, each paired with a backdrop. The window and the widget titles outlive an
 * unlock.
 */
#include "simhost/springboard/SpringBoard.h"

#include "simhost/media/DashBoardAppearance.h"
#include "simhost/media/MediaHost.h"
#include "simhost/springboard/LookViews.h"
#include "simhost/springboard/MaterialViews.h"
#include "simhost/springboard/NotificationList.h"
#include "simhost/springboard/Passcode.h"
#include "simhost/springboard/SBDashBoardMainPageContentViewController.h"
#include "simhost/springboard/SBDashBoardViewController.h"
#include "simhost/springboard/SBDashBoardViews.h"
#include "simhost/springboard/SBFLockScreenDateView.h"
#include "simhost/springboard/SBLockScreenManager.h"
#include "simhost/springboard/ScreenAndIdle.h"
#include "simhost/springboard/Widgets.h"
#include "foundation/NSString.h"
#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

using namespace objc;
namespace sb = springboard::msg;

namespace springboard {

namespace {
constexpr double kLongLookInset = 8;
constexpr double kLongLookTop = 80;
constexpr double kLongLookHeight = 320;
constexpr double kLongLookCornerRadius = 13;
constexpr int kPasscodeDigits = 4;
// The full-screen backdrops of what the host presents over the lock
// screen. The keypad's is the dark material's blur tinted darker, so the
// digits read over whatever the lock screen showed; an expanded
// notification's dims the list and the clock it was opened from.
struct Backdrop {
    double blurRadius, tintWhite, tintAlpha;
};
// The values follow the field order: a blur radius of 30 under a tint of white 0.1 at 60 percent
// opacity.
constexpr Backdrop kPasscodeBackdrop{30, 0.1, 0.6};
constexpr Backdrop kLongLookBackdrop{20, 0.1, 0.35};

// Adds a backdrop to `container`, which it fills as it joins it, above
// everything the container holds so far.
Ref<_UIBackdropView> addBackdrop(UIView* container, const Backdrop& style) {
    // Callers add the presented view after this returns, which puts it above the backdrop.
    Ref<_UIBackdropView> backdrop =
        _UIBackdropView::withBlurRadius(style.blurRadius, UIColor::white(style.tintWhite, style.tintAlpha).get());
    send(container, sdk::addSubview, static_cast<UIView*>(backdrop.get()));
    return backdrop;
}

// Takes away what was presented and its backdrop, which goes with it.
template <typename View>
void removeWithBackdrop(Ref<View>& presented, Ref<_UIBackdropView>& backdrop) {
    // unlock calls this without checking for a keypad, so both pointers may be null here.
    for (UIView* view : {static_cast<UIView*>(presented.get()), static_cast<UIView*>(backdrop.get())})
        send(view, sdk::removeFromSuperview);
    // Clearing the references matters beyond releasing the views: the other methods test longLook_
    // and keypad_ to learn whether something is presented.
    presented = nullptr;
    backdrop = nullptr;
}
} // namespace

// A class is otherwise defined when its staticClass() is first called. Walking the list makes that
// call up front for the classes named, and the loop body has nothing left to do.
void registerClasses() {
    for (Class* cls : {
             _UILegibilitySettings::staticClass(), SBFLockScreenDateView::staticClass(),
             SBLockScreenManager::staticClass(), SBLockScreenViewControllerBase::staticClass(),
             SBDashBoardViewController::staticClass(), SBDashBoardView::staticClass(),
             SBDashBoardBackgroundView::staticClass(), SBPagedScrollView::staticClass(),
             SBDashBoardPageControl::staticClass(), SBDashBoardChargingView::staticClass(),
             SBDashBoardMainPageView::staticClass(), SBDashBoardTodayPageView::staticClass(),
             SBDashBoardMainPageContentViewController::staticClass(), SBDashBoardScrollModifierSettings::staticClass(),
             WATodayPadView::staticClass(), SBBacklightController::staticClass(), SBManualIdleTimer::staticClass(),
             SBNCScreenController::staticClass(), SBDashBoardNotificationListViewController::staticClass(),
             NCNotificationPriorityListViewController::staticClass(), NCNotificationListCell::staticClass(),
             NCNotificationShortLookViewController::staticClass(), NCNotificationRequest::staticClass(),
             NCLookHeaderContentView::staticClass(), NCShortLookView::staticClass(),
             NCNotificationShortLookView::staticClass(), NCNotificationContentView::staticClass(),
             NCNotificationLongLookView::staticClass(), NCNotificationListCellActionButton::staticClass(),
             NCMaterialView::staticClass(), _UIBackdropView::staticClass(), WGWidgetInfo::staticClass(),
             WGWidgetShortLookView::staticClass(), WGShortLookStyleButton::staticClass(),
             WGWidgetListView::staticClass(), WGWidgetListFooterView::staticClass(),
             WGWidgetAttributionView::staticClass(), TPRevealingRingView::staticClass(), TPButton::staticClass(),
             TPNumberPadButton::staticClass(), SBUIPasscodeBackgroundView::staticClass(),
             SBUISimpleFixedDigitPasscodeEntryField::staticClass(), SBUIPasscodeLockNumberPad::staticClass(),
             SBUIPasscodeLockViewSimpleFixedDigitKeypad::staticClass()})
        (void)cls;
}

SpringBoard::SpringBoard(simhost::MediaHost& media) : media_(media) {
    registerClasses();
    // The manager belongs to the process, not to this object, so one left by an earlier
    // SpringBoard would still report that one's lock screen.
    SBLockScreenManager::resetShared();
    SBBacklightController::resetShared();
    SBNCScreenController::resetShared();
}

SpringBoard::~SpringBoard() {
    // The destructor body runs before the members are released, so the manager is dropped while
    // dashboard_ and window_ still hold their objects.
    SBLockScreenManager::resetShared();
    SBBacklightController::resetShared();
    SBNCScreenController::resetShared();
}

SBDashBoardMainPageView* SpringBoard::mainPageView() const { return dashboard_ ? dashboard_->mainPageView() : nullptr; }

void SpringBoard::showLockScreen() {
    // A second call while the lock screen is up changes nothing; a new dashboard needs an unlock
    // first.
    if (dashboard_) return;
    if (!window_) window_ = UIView::create<UIWindow>(UIScreen::mainScreen()->bounds());
    dashboard_ = make<SBDashBoardViewController>();
    // The result is dropped on purpose: in UIKit, asking a view controller for its view is what
    // loads it, so this happens before the steps below use the dashboard.
    send(dashboard_, sdk::view);
    SBDashBoardMainPageContentViewController* content = dashboard_->mainPageContentViewController();
    content->setMediaHost(&media_);
    simhost::MediaHost::Listener listener;
    // Both lambdas hold plain pointers, which do not keep the controllers alive. That is why
    // unlock replaces the listener before it lets go of dashboard_.
    listener.nowPlayingStateChanged = [content](id nowPlayingController, long state) {
        send(content, sb::nowPlayingControllerDidChangeToState, nowPlayingController, state);
    };
    listener.mediaControlsVisibilityMayHaveChanged = [dashboard = dashboard_.get()] { dashboard->updateMediaControls(); };
    media_.setListener(std::move(listener));

    send(window_, sdk::setRootViewController, static_cast<UIViewController*>(dashboard_.get()));
    send(window_, sdk::makeKeyAndVisible);
    // A lock screen built while something plays learns the state and shows
    // the controls; either way the content controller has decided before
    // the lock screen is presented, so the first presentation already
    // counts the controls (or their absence, when playback stopped while
    // the device was unlocked).
    if (media_.nowPlayingState() != simhost::NowPlayingState::None)
        send(content, sb::nowPlayingControllerDidChangeToState, media_.nowPlayingController(),
             static_cast<long>(media_.nowPlayingState()));
    dashboard_->updateMediaControls();
    SBLockScreenManager::shared()->presentLockScreen(dashboard_.get());
    media_.aggregateAppearance();
    // Calls addWidgetCard and not addWidget, which would append to widgetTitles_ while this loop
    // walks it and record each title twice.
    for (const std::string& title : widgetTitles_) addWidgetCard(title);
    // The display is lit last, when the dashboard has its controls and widget cards.
    send(SBBacklightController::shared(), sb::turnOnScreenFullyWithBacklightSource,
         static_cast<long>(SBBacklightSourceHomeButton));
}

void SpringBoard::unlock() {
    if (!dashboard_) return;
    // The long look is a subview of the window, so it would not go away with the dashboard's view
    // and has to be removed by itself.
    collapse();
    removeWithBackdrop(keypad_, passcodeBackdrop_);
    // The cards belong to the today page that is going away. widgetTitles_ stays, and the next
    // showLockScreen builds new cards from it.
    widgets_.clear();
    send(window_, sdk::setRootViewController, static_cast<UIViewController*>(nullptr));
    SBLockScreenManager::shared()->dismissLockScreen();
    media_.setListener({});
    media_.releaseViews();
    // Undoes the covering set by showPasscode, since an unlock with the keypad up does not pass
    // through dismissPasscode.
    media_.setCovered(false);
    // Comes last because the steps above first take the dashboard from the window, the manager and
    // the listener.
    dashboard_ = nullptr;
}

void SpringBoard::screenOff() { SBBacklightController::shared()->turnOffScreen(); }

// Gives the lock button as the source, where showLockScreen gives the home button. There is no
// check for a dashboard, so the request also goes out while unlocked.
void SpringBoard::screenOn() {
    send(SBBacklightController::shared(), sb::turnOnScreenFullyWithBacklightSource,
         static_cast<long>(SBBacklightSourceLockButton));
}

void SpringBoard::notify(const std::string& app, const std::string& title, const std::string& message, UIImage* icon) {
    // While unlocked the notification is dropped, not kept for the next lock screen.
    if (!dashboard_) return;
    Ref<NCNotificationRequest> request = NCNotificationRequest::create(app, title, message, icon);
    dashboard_->notificationListViewController()->postNotificationRequest(request.get());
    // The clock is presented anew for the list's new content.
    dashboard_->presentationChanged();
    // A notification arriving in the dark asks for the display.
    if (!send(SBBacklightController::shared(), sb::screenIsOn))
        send(SBNCScreenController::shared(), sb::turnOnScreenForNotificationRequest, static_cast<id>(request.get()));
}

void SpringBoard::clearNotifications() {
    // An expanded notification must not stay on screen after its entry in the list is gone.
    collapse();
    if (!dashboard_) return;
    SBDashBoardNotificationListViewController* list = dashboard_->notificationListViewController();
    // With nothing listed there is no change to show, so the clock is not presented anew.
    if (list->listViewController()->cells().empty()) return;
    list->removeAllNotificationRequests();
    dashboard_->presentationChanged();
}

void SpringBoard::expand(int index) {
    if (!dashboard_ || index < 0) return;
    const auto& cells = dashboard_->notificationListViewController()->listViewController()->cells();
    // With three cells, indices 0 to 2 pass and 3 returns. The check stands before collapse(), so
    // a bad index leaves an open long look as it was.
    if (index >= static_cast<int>(cells.size())) return;
    // There is one long look at a time. Overwriting longLook_ without this would leave the old
    // view and its backdrop in the window with no reference here to remove them by.
    collapse();
    NCNotificationRequest* request = cells[index]->contentViewController()->request();
    CGRect screen = UIScreen::mainScreen()->bounds();
    // The inset is taken off both sides: on a screen 375 wide the view is 359 wide and starts at x
    // 8. It runs from y 80 to y 400 whatever the screen's height.
    longLook_ = UIView::create<NCNotificationLongLookView>(
        CGRectMake(kLongLookInset, kLongLookTop, screen.size.width - 2 * kLongLookInset, kLongLookHeight));
    // The header's title is the app's name; the notification's own title goes into the body with
    // the message.
    send(longLook_, sb::setTitle, NSString::from(request->app()).get());
    send(longLook_, sb::setIcon, request->icon());
    longLook_->setTexts(request->title(), request->message());
    Ref<CALayer> layer = send(longLook_, sdk::layer);
    send(layer, sdk::setCornerRadius, kLongLookCornerRadius);
    // The corner radius alone does not clip sublayers; masking makes the content follow the
    // rounded corners.
    send(layer, sdk::setMasksToBounds, true);
    // The backdrop joins before the long look, as later subviews lie on top. Both go into the
    // window and so cover the whole dashboard.
    longLookBackdrop_ = addBackdrop(window_.get(), kLongLookBackdrop);
    send(window_, sdk::addSubview, static_cast<UIView*>(longLook_.get()));
}

void SpringBoard::collapse() {
    // The check makes a repeated call harmless, so unlock, clearNotifications and expand can call
    // this without knowing whether anything is open.
    if (longLook_) removeWithBackdrop(longLook_, longLookBackdrop_);
}

void SpringBoard::swipe(int index) {
    if (!dashboard_ || index < 0) return;
    const auto& cells = dashboard_->notificationListViewController()->listViewController()->cells();
    if (index < static_cast<int>(cells.size())) cells[index]->revealActions();
}

void SpringBoard::settlePage(long index) {
    if (dashboard_) dashboard_->settleOnPage(index);
}

// A change that arrives while unlocked is not stored here for the next dashboard.
void SpringBoard::powerSourceChanged(bool pluggedIn) {
    if (dashboard_) dashboard_->powerSourceChanged(pluggedIn);
}

void SpringBoard::showPasscode() {
    // A second call must not stack another keypad and backdrop, of which dismissPasscode could
    // remove just the newer pair.
    if (!dashboard_ || keypad_) return;
    keypad_ = dynamic_ref_cast<SBUIPasscodeLockViewSimpleFixedDigitKeypad>(
        send(send(SBUIPasscodeLockViewSimpleFixedDigitKeypad::staticClass(), objc::msg::alloc),
             sb::initWithLightStyleNumberOfDigits, false, static_cast<long>(kPasscodeDigits)));
    send(keypad_, sdk::setFrame, UIScreen::mainScreen()->bounds());
    // The keypad sits on a blur of everything the dashboard shows, over
    // the pages, the clock and the dashboard's own layers; the backdrop
    // fills the dashboard view as it joins it.
    passcodeBackdrop_ = addBackdrop(dashboard_->dashBoardView(), kPasscodeBackdrop);
    // Unlike the long look, the keypad lives in the dashboard's view. It is added after its
    // backdrop so that the digits lie above the blur.
    send(dashboard_->dashBoardView(), sdk::addSubview, static_cast<UIView*>(keypad_.get()));
    // The dashboard and the media host are both told that the keypad is up; dismissPasscode takes
    // back both settings, so a change here needs its match there.
    dashboard_->setPasscodeVisible(true);
    media_.setCovered(true);
}

void SpringBoard::dismissPasscode() {
    // A keypad implies a dashboard: showPasscode refuses to make one without it, and unlock clears
    // keypad_ before dashboard_. The use of dashboard_ below relies on that order.
    if (!keypad_) return;
    removeWithBackdrop(keypad_, passcodeBackdrop_);
    dashboard_->setPasscodeVisible(false);
    media_.setCovered(false);
}

void SpringBoard::pressDigit(int digit) {
    if (keypad_) keypad_->pressDigit(digit);
}

void SpringBoard::releaseDigit(int digit) {
    if (keypad_) keypad_->releaseDigit(digit);
}

void SpringBoard::addWidget(const std::string& title) {
    if (!dashboard_) return;
    // The title is recorded only while the lock screen is shown. Duplicates are kept, so adding
    // the same title twice gives two cards now and again after the next lock.
    widgetTitles_.push_back(title);
    addWidgetCard(title);
}

// Needs a dashboard and does not check for one; addWidget tests it and showLockScreen has just
// built it. Cards are appended in the order of widgetTitles_, so a title and its card share an
// index.
void SpringBoard::addWidgetCard(const std::string& title) {
    Ref<WGWidgetShortLookView> card = WGWidgetShortLookView::create(WGWidgetInfo::create(title).get(), title);
    dashboard_->todayPageView()->widgetListView()->addWidgetView(card.get());
    widgets_.push_back(card);
}

void SpringBoard::longPressWidget(int index, double seconds) {
    // This also covers the unlocked state, where widgets_ is empty and any index is out of range.
    if (index < 0 || index >= static_cast<int>(widgets_.size())) return;
    WGWidgetShortLookView* card = widgets_[index].get();
    // Every long-press recogniser on the card sees the press.
    std::vector<Ref<UIGestureRecognizer>> recognizers = card->gestureRecognizers();
    // The loop runs over a local vector of references, so a handler that changes the card's
    // recognisers during the press does not disturb it.
    for (auto& recognizer : recognizers)
        if (auto* press = dynamic_cast<UILongPressGestureRecognizer*>(recognizer.get()))
            press->pressAndHold(CGPointMake(20, 20), seconds);
}

// Lists the dashboard first, then the notification list controller, the list controller inside it
// and the main page's content controller. The references keep these alive past an unlock for as
// long as the caller holds the vector.
std::vector<Ref<Object>> SpringBoard::controllers() const {
    if (!dashboard_) return {};
    std::vector<Ref<Object>> list{Ref<Object>(dashboard_.get())};
    list.emplace_back(dashboard_->notificationListViewController());
    list.emplace_back(dashboard_->notificationListViewController()->listViewController());
    list.emplace_back(dashboard_->mainPageContentViewController());
    return list;
}

std::vector<Ref<Object>> SpringBoard::objects() const {
    std::vector<Ref<Object>> list;
    // shared() makes the manager if there is none, so this query can create it.
    list.emplace_back(SBLockScreenManager::shared());
    // There is no timer before the first presentation or after an unlock, so the length of the
    // list varies and callers should not rely on fixed positions.
    if (SBManualIdleTimer* timer = SBLockScreenManager::shared()->idleTimer()) list.emplace_back(timer);
    list.emplace_back(SBBacklightController::shared());
    list.emplace_back(SBNCScreenController::shared());
    if (dashboard_) list.emplace_back(dashboard_->scrollModifierSettings());
    return list;
}

} // namespace springboard
