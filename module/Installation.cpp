#include "Installation.h"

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

namespace installation {

using core::HookRow;
using core::HookRows;

namespace {

std::vector<InstalledRow>& rowsStore() {
    static std::vector<InstalledRow> rows;
    return rows;
}

std::vector<InstalledRow>& declaredStore() {
    static std::vector<InstalledRow> rows;
    return rows;
}

InstalledRow recordOf(int group, const HookRow& row) {
    return {group, row.className(), row.selector(), row.kind(), row.associationKey()};
}

void declareRows(int group, const HookRows& rows) {
    for (const HookRow& row : rows) declaredStore().push_back(recordOf(group, row));
}

void installRows(int group, const HookRows& rows) {
    for (const HookRow& row : rows)
        if (row.install()) rowsStore().push_back(recordOf(group, row));
}

// Groups 2 to 22 in installation order, each with the functions of the
// files that own its behaviour; a group's rows are gathered in full before
// any of them is installed.
struct GroupRows {
    int group;
    std::vector<HookRows (*)()> sources;
};

const std::vector<GroupRows>& groups() {
    static const std::vector<GroupRows> table = {
        {2, {lockscreen::passcodeRows}},
        {3, {lockscreen::hintTextRows}},
        {4, {lockscreen::backlightRows}},
        {5, {lockscreen::backgroundAndPagingRows}},
        {6, {media::contentControllerRows}},
        {7, {lockscreen::callToActionRows}},
        {8, {lockscreen::notificationListRows}},
        {9, {lockscreen::scrollModifierRows}},
        {10, {lockscreen::dashboardControllerRows}},
        {11, {dateview::takeoverRows, dateview::propertyRows}},
        {12, {lockscreen::screenOffModeRows}},
        {13, {lockscreen::idleTimerRows}},
        {14, {lockscreen::notificationWakeRows}},
        {15, {lockscreen::todayPadRows}},
        {16, {media::mediaControlsLayoutRows}},
        {17, {artwork::artworkViewRows}},
        {18, {media::shuffleRepeatRows, media::mediaColorRows}},
        {19, {media::nowPlayingAppearanceRows}},
        {20, {artwork::dashboardViewRows}},
        {21, {media::mediaControllerRows}},
        {22, {styling::longLookRows, styling::shortLookRows, styling::notificationShortLookRows, styling::widgetRows,
              styling::contentViewRows}},
    };
    return table;
}

HookRows rowsOf(const GroupRows& group) {
    HookRows rows;
    for (auto source : group.sources) core::append(rows, source());
    return rows;
}

bool calendarInstalled = false;

} // namespace

void installCalendarGroup() {
    // The result is not needed: the peer may already be loaded, or absent.
    substrate::dlopenDevicePath(host::kCalendarLibraryPath, RTLD_NOW);
    if (calendarInstalled || !objc::NSClassFromString(host::kCFLCollectionFooterView)) return;
    installRows(1, lockscreen::calendarRows());
    calendarInstalled = true;
}

void installAll() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The module's own classes exist from load on, so the host and the
        // peers can find them by name.
        core::QVLProvider::staticClass();
        battery::HVBatteryIndicator::staticClass();
        colorflow::CFWDataProvider::staticClass();
        colorflow::CheckFor3rdPartyLibraries::staticClass();
        visual::registerUtilities();
        labels::HVFormatLabel::staticClass();
        // The calendar peer's rows are declared whether or not the peer is
        // there, so a tool can show what its absence left out.
        declareRows(1, lockscreen::calendarRows());
        installCalendarGroup();
        for (const GroupRows& group : groups()) {
            HookRows rows = rowsOf(group);
            declareRows(group.group, rows);
            installRows(group.group, rows);
        }
    });
}

const std::vector<InstalledRow>& installedRows() { return rowsStore(); }

const std::vector<InstalledRow>& declaredRows() { return declaredStore(); }

} // namespace installation
