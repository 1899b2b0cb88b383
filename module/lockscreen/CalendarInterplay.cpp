#include "lockscreen/CalendarInterplay.h"

#include "core/NotificationNames.h"
#include "core/QVLProvider.h"
#include "core/Settings.h"
#include "host/Calendar.h"
#include "lockscreen/NotificationList.h"
#include "uikit/UIKitMessages.h"

namespace lockscreen {

using objc::id;
using objc::SEL;

namespace {

substrate::Slot<long()> originalPresentationPriority;
substrate::Slot<void(CGRect)> originalEventTableSetFrame;
substrate::Slot<void(CGRect)> originalFooterSetFrame;

// The peer's page sorts first, whatever its own priority or the settings.
long presentationPriority(id, SEL) { return 0; }

void eventTableSetFrame(id self, SEL cmd, CGRect frame) {
    if (!core::moduleEnabled()) return originalEventTableSetFrame(self, cmd, frame);
    ScreenBand band = notificationBand();
    // While notifications are listed the table sits at the band's top edge.
    bool notifications = core::QVLProvider::sharedRuntimeProvider()->boolFor(core::runtime::kQVLHasNotifications);
    double y = notifications ? 0 : band.top;
    // Goes through the saved original, since sending setFrame: here would enter this replacement
    // again. For a band of top 200 and height 400, y is 0 with notifications and 200 without.
    originalEventTableSetFrame(self, cmd, CGRectMake(frame.origin.x, y, frame.size.width, band.height));
}

void footerSetFrame(id self, SEL cmd, CGRect frame) {
    if (!core::moduleEnabled()) return originalFooterSetFrame(self, cmd, frame);
    ScreenBand band = notificationBand();
    // Unlike the table, the footer keeps band.top even while notifications are listed.
    originalFooterSetFrame(self, cmd, CGRectMake(frame.origin.x, band.top, frame.size.width, band.height));
}

} // namespace

core::HookRows calendarRows() {
    return {
        core::HookRow::replace(host::kCFLSBDashBoardViewControllerBase, host::msg::presentationPriority,
                               &presentationPriority, &originalPresentationPriority),
        core::HookRow::replace(host::kCFLEventTable, sdk::setFrame, &eventTableSetFrame, &originalEventTableSetFrame),
        core::HookRow::replace(host::kCFLCollectionFooterView, sdk::setFrame, &footerSetFrame, &originalFooterSetFrame),
    };
}

} // namespace lockscreen
