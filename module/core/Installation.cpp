#include "core/Installation.h"

#include "artwork/DashboardViewProperties.h"
#include "battery/HVBatteryIndicator.h"
#include "colorflow/CFWDataProvider.h"
#include "colorflow/CheckFor3rdPartyLibraries.h"
#include "core/QVLProvider.h"
#include "dateview/DateViewProperties.h"
#include "host/Calendar.h"
#include "lockscreen/CalendarInterplay.h"
#include "styling/StylingProperties.h"
#include "substrate/Loader.h"

#include <dlfcn.h>

#include <mutex>

namespace core {

namespace {

std::vector<InstalledRow>& rowsStore() {
    static std::vector<InstalledRow> rows;
    return rows;
}

void installRows(int group, const HookRows& rows) {
    for (const HookRow& row : rows)
        if (row.install()) rowsStore().push_back({group, row.className(), row.selector(), row.kind()});
}

// The rows of groups 2 to 22, from the files that own their behaviour.
// Groups whose behaviour is not built yet contribute only the added
// properties their host objects carry.
HookRows rowsOfGroup(int group) {
    HookRows rows;
    switch (group) {
    case 11: append(rows, dateview::propertyRows()); break;
    case 20: append(rows, artwork::dashboardViewPropertyRows()); break;
    case 22:
        append(rows, styling::shortLookViewPropertyRows());
        append(rows, styling::notificationShortLookViewPropertyRows());
        append(rows, styling::styleButtonPropertyRows());
        append(rows, styling::contentViewPropertyRows());
        break;
    default: break;
    }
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
        QVLProvider::staticClass();
        battery::HVBatteryIndicator::staticClass();
        colorflow::CFWDataProvider::staticClass();
        colorflow::CheckFor3rdPartyLibraries::staticClass();
        installCalendarGroup();
        for (int group = 2; group <= kGroupCount; ++group) installRows(group, rowsOfGroup(group));
    });
}

const std::vector<InstalledRow>& installedRows() { return rowsStore(); }

} // namespace core
