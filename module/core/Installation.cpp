/*
 * Builds the table of host methods the module replaces or adds, and installs it group by group.
 * The first installAll call registers the module's own classes, then takes the groups in ascending
 * order; later calls do nothing. Two lists grow side by side: every row put forward is declared,
 * and those whose install succeeds are also recorded as installed, so the difference shows what
 * did not take. Group 1 depends on a peer library and has its own entry point, which can be called
 * again until the peer's class is found.
 */
#include "core/Installation.h"

#include "artwork/ArtworkBackground.h"
#include "artwork/ArtworkCapture.h"
#include "battery/HVBatteryIndicator.h"
#include "colorflow/CFWDataProvider.h"
#include "colorflow/CheckFor3rdPartyLibraries.h"
#include "core/QVLProvider.h"
#include "dateview/DateViewProperties.h"
#include "dateview/DateViewTakeover.h"
#include "host/Calendar.h"
#include "labels/HVFormatLabel.h"
#include "lockscreen/CalendarInterplay.h"
#include "lockscreen/DashboardChrome.h"
#include "lockscreen/NotificationList.h"
#include "lockscreen/PasscodeStyling.h"
#include "lockscreen/ScreenAndIdle.h"
#include "media/MediaColors.h"
#include "media/MediaControlsLayout.h"
#include "media/MediaState.h"
#include "media/ShuffleRepeat.h"
#include "styling/StylingProperties.h"
#include "styling/NotificationCells.h"
#include "styling/WidgetStyling.h"
#include "substrate/Loader.h"
#include "visual/Categories.h"

#include <dlfcn.h>

#include <mutex>

namespace core {

namespace {

std::vector<InstalledRow>& rowsStore() {
    static std::vector<InstalledRow> rows;
    return rows;
}

std::vector<InstalledRow>& declaredStore() {
    static std::vector<InstalledRow> rows;
    return rows;
}

// The association key is null unless the row was given one through storedUnder, as the getter rows
// of added properties are.
InstalledRow recordOf(int group, const HookRow& row) {
    return {group, row.className(), row.selector(), row.kind(), row.associationKey()};
}

void declareRows(int group, const HookRows& rows) {
    for (const HookRow& row : rows) declaredStore().push_back(recordOf(group, row));
}

// A row that fails is left out and the rest still go in. For example, if one of three rows names a
// missing class, three are declared and two installed.
void installRows(int group, const HookRows& rows) {
    for (const HookRow& row : rows)
        if (row.install()) rowsStore().push_back(recordOf(group, row));
}

// The rows of groups 2 to 22, from the files that own their behaviour.
HookRows rowsOfGroup(int group) {
    HookRows rows;
    // Group 1 has no case because installCalendarGroup handles it; a number without a case yields
    // an empty list, so nothing is declared or installed for it.
    switch (group) {
    case 2: append(rows, lockscreen::passcodeRows()); break;
    case 3: append(rows, lockscreen::hintTextRows()); break;
    case 4: append(rows, lockscreen::backlightRows()); break;
    case 5: append(rows, lockscreen::backgroundAndPagingRows()); break;
    case 6: append(rows, media::contentControllerRows()); break;
    case 7: append(rows, lockscreen::callToActionRows()); break;
    case 8: append(rows, lockscreen::notificationListRows()); break;
    case 9: append(rows, lockscreen::scrollModifierRows()); break;
    case 10: append(rows, lockscreen::dashboardControllerRows()); break;
    case 11:
        append(rows, dateview::takeoverRows());
        append(rows, dateview::propertyRows());
        break;
    case 12: append(rows, lockscreen::screenOffModeRows()); break;
    case 13: append(rows, lockscreen::idleTimerRows()); break;
    case 14: append(rows, lockscreen::notificationWakeRows()); break;
    case 15: append(rows, lockscreen::todayPadRows()); break;
    case 16: append(rows, media::mediaControlsLayoutRows()); break;
    case 17: append(rows, artwork::artworkViewRows()); break;
    case 18:
        append(rows, media::shuffleRepeatRows());
        append(rows, media::mediaColorRows());
        break;
    case 19: append(rows, media::nowPlayingAppearanceRows()); break;
    case 20: append(rows, artwork::dashboardViewRows()); break;
    case 21: append(rows, media::mediaControllerRows()); break;
    case 22:
        append(rows, styling::longLookRows());
        append(rows, styling::shortLookRows());
        append(rows, styling::notificationShortLookRows());
        append(rows, styling::widgetRows());
        append(rows, styling::contentViewRows());
        break;
    default: break;
    }
    return rows;
}

// Keeps group 1 from being hooked twice: a second replacement would find the module's own function
// in place and store that in the slot meant for the host's implementation.
bool calendarInstalled = false;

} // namespace

void installCalendarGroup() {
    // The result is not needed: the peer may already be loaded, or absent.
    substrate::dlopenDevicePath(host::kCalendarLibraryPath, RTLD_NOW);
    // The class lookup comes after the load attempt, since loading the library is what registers
    // its classes. When the class is absent the flag stays false, so a later call tries again, and
    // its rows would then follow those of group 22 in the installed list.
    if (calendarInstalled || !objc::NSClassFromString(host::kCFLCollectionFooterView)) return;
    installRows(1, lockscreen::calendarRows());
    calendarInstalled = true;
}

void installAll() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The module's own classes exist from load on, so the host and the
        // peers can find them by name.
        QVLProvider::staticClass();
        battery::HVBatteryIndicator::staticClass();
        colorflow::CFWDataProvider::staticClass();
        colorflow::CheckFor3rdPartyLibraries::staticClass();
        visual::registerUtilities();
        labels::HVFormatLabel::staticClass();
        // The calendar peer's rows are declared whether or not the peer is
        // there, so a tool can show what its absence left out.
        declareRows(1, lockscreen::calendarRows());
        installCalendarGroup();
        for (int group = 2; group <= kGroupCount; ++group) {
            // Built once and used for both lists, so the declared and installed records describe
            // the same rows.
            HookRows rows = rowsOfGroup(group);
            declareRows(group, rows);
            installRows(group, rows);
        }
    });
}

const std::vector<InstalledRow>& installedRows() { return rowsStore(); }

const std::vector<InstalledRow>& declaredRows() { return declaredStore(); }

} // namespace core
