#include "lockscreen/NotificationList.h"

#include "core/Notify.h"
#include "core/NotificationNames.h"
#include "core/QVLProvider.h"
#include "core/Settings.h"
#include "foundation/NSNumber.h"
#include "host/SpringBoard.h"
#include "host/UserNotificationsUIKit.h"
#include "uikit/UIKitMessages.h"

namespace lockscreen {

using objc::id;
using objc::SEL;

ScreenBand notificationBand() {
    auto store = core::QVLProvider::sharedRuntimeProvider();
    bool media = store->boolFor(core::runtime::kQVLIsShowingMediaControls);
    double originY = media ? core::setting(core::keys::kQVLNotificationWithMediaOriginY)
                           : core::setting(core::keys::kQVLNotificationOriginY);
    double heightFraction = media ? core::setting(core::keys::kQVLNotificationWithMediaHeight)
                                  : core::setting(core::keys::kQVLNotificationHeight);
    double screenHeight = objc::send(objc::send(UIScreen::staticClass(), sdk::mainScreen), sdk::bounds).size.height;
    return {originY * screenHeight, heightFraction * screenHeight};
}

namespace {

substrate::Slot<bool(id)> originalShouldAddHintText;
substrate::Slot<void()> originalViewDidLoad;
substrate::Slot<void()> originalDealloc;
substrate::Slot<long()> originalPresentationPriority;
substrate::Slot<CGRect()> originalSuggestedListViewFrame;
substrate::Slot<void()> originalUpdatePresentation;
substrate::Slot<void(bool)> originalSetListHasContent;

bool shouldAddHintText(id self, SEL cmd, id notificationViewController) {
    if (core::moduleEnabled() && core::setting(core::keys::kQVLNotificationHintText)) return false;
    return originalShouldAddHintText(self, cmd, notificationViewController);
}

// The list is presented anew whenever media controls appear or go, since
// they choose its band.
void viewDidLoad(id self, SEL cmd) {
    originalViewDidLoad(self, cmd);
    core::observe(self, host::msg::updatePresentation.sel(), core::notes::kQVLMediaVisibilityChanged);
}

void dealloc(id self, SEL cmd) {
    core::stopObserving(self);
    originalDealloc(self, cmd);
}

// Fixed, whatever the host or the settings say.
long presentationPriority(id, SEL) { return 6; }

CGRect suggestedListViewFrame(id self, SEL cmd) {
    CGRect frame = originalSuggestedListViewFrame(self, cmd);
    if (!core::moduleEnabled()) return frame;
    // Only the host's horizontal placement survives.
    ScreenBand band = notificationBand();
    return CGRectMake(frame.origin.x, band.top, frame.size.width, band.height);
}

void updatePresentation(id self, SEL cmd) {
    originalUpdatePresentation(self, cmd);
    bool content = objc::send(self, host::msg::hasContent);
    objc::send(objc::send(self, host::msg::notificationListScrollView), sdk::setAlpha, content ? 1.0 : 0.0);
}

// Runs whether or not the module is enabled, so the store always knows
// whether notifications are listed; everyone who reacts has done so before
// the host goes on with its own work.
void setListHasContent(id self, SEL cmd, bool hasContent) {
    objc::Ref<NSNumber> value = NSNumber::withBool(hasContent);
    objc::Ref<NSDictionary> userInfo = NSDictionary::with({{core::runtime::kQVLHasNotifications.c_str(), value}});
    objc::Ref<core::QVLProvider> store = core::QVLProvider::sharedRuntimeProvider();
    store->setValue(value, core::runtime::kQVLHasNotifications);
    store->postStateChangedNotification();
    core::post(core::notes::kQVLHasNotificationsChanged, userInfo);
    originalSetListHasContent(self, cmd, hasContent);
}

} // namespace

core::HookRows hintTextRows() {
    return {core::HookRow::replace(host::kNCNotificationPriorityListViewController,
                                   host::msg::shouldAddHintTextForNotificationViewController, &shouldAddHintText,
                                   &originalShouldAddHintText)};
}

core::HookRows notificationListRows() {
    const char* list = host::kSBDashBoardNotificationListViewController;
    return {
        core::HookRow::replace(list, sdk::viewDidLoad, &viewDidLoad, &originalViewDidLoad),
        core::HookRow::replace(list, objc::msg::dealloc, &dealloc, &originalDealloc),
        core::HookRow::replace(list, host::msg::presentationPriority, &presentationPriority, &originalPresentationPriority),
        core::HookRow::replace(list, host::msg::suggestedListViewFrame, &suggestedListViewFrame,
                               &originalSuggestedListViewFrame),
        core::HookRow::replace(list, host::msg::updatePresentation, &updatePresentation, &originalUpdatePresentation),
        core::HookRow::replace(list, host::msg::setListHasContent, &setListHasContent, &originalSetListHasContent),
    };
}

} // namespace lockscreen
