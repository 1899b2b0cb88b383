// Runs the calendar group of the installation on its own, linked into the
// test rather than loaded, so it can be run twice.

#include "Installation.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarGroup, RunningItTwiceInstallsItsRowsOnce) {
    sim::root::TemporaryRoot root;
    sim::root::layOutDevice(root.path(), {});
    simhost::Host host(root.path());
    host.boot().calendarInstalled = true;
    host.load(false);  // the host alone; the group opens the peer itself

    installation::installCalendarGroup();
    installation::installCalendarGroup();
    const auto& rows = installation::installedRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].className, "CFLSBDashBoardViewControllerBase");
    EXPECT_EQ(rows[1].className, "CFLEventTable");
    EXPECT_EQ(rows[2].className, "CFLCollectionFooterView");
}

TEST(CalendarGroup, WithoutThePeerNothingIsInstalled) {
    sim::root::TemporaryRoot root;
    sim::root::layOutDevice(root.path(), {});
    simhost::Host host(root.path());
    host.load(false);
    installation::installCalendarGroup();
    EXPECT_TRUE(installation::installedRows().empty());
}

} // namespace
