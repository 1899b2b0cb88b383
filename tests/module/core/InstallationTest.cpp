/*
 * Loads the module into the host and inspects the result from two sides. Two tests read the table
 * of installed rows and check its groups and their order, with and without the calendar peer. The
 * other two send messages to a date view to check the default of a point property and the
 * ownership of an object property.
 */
#include "../ModuleHostFixture.h"

#include "sim/InstalledTable.h"

namespace {

using namespace objc;
using sim::InstalledRow;

int rowsOfGroup(const std::vector<InstalledRow>& rows, int group) {
    int n = 0;
    for (auto& row : rows) n += row.group == group;
    return n;
}

class Installation : public ModuleHostTest {
protected:
    // The table the loaded module publishes, read as quorvel-sim reads it.
    std::vector<InstalledRow> installedTable() {
        // A table that cannot be read becomes an empty list, so the tests check the size before
        // they index into it.
        return sim::installedRows(sim::moduleLibraryPath(root.path())).value_or(std::vector<InstalledRow>{});
    }
};

TEST_F(Installation, WithoutTheCalendarPeerGroupOneIsLeftOutAndTheOthersInstalled) {
    load();
    std::vector<InstalledRow> all = installedTable();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(rowsOfGroup(all, 1), 0);
    EXPECT_GT(rowsOfGroup(all, 11), 0);
    EXPECT_GT(rowsOfGroup(all, 22), 0);
    // Group numbers may repeat but must not fall from one row to the next.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].group, all[i].group);
}

TEST_F(Installation, WithTheCalendarPeerItsThreeRowsComeFirst) {
    host->boot().calendarInstalled = true;
    load();
    std::vector<InstalledRow> rows = installedTable();
    // Four rows and not three, because rows[3] is read below to show that group 1 ends after its
    // third row.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0].cls, "CFLSBDashBoardViewControllerBase");
    EXPECT_EQ(rows[0].selector, "presentationPriority");
    EXPECT_EQ(rows[1].cls, "CFLEventTable");
    EXPECT_EQ(rows[2].cls, "CFLCollectionFooterView");
    EXPECT_EQ(rows[2].selector, "setFrame:");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(rows[i].added);
    EXPECT_NE(rows[3].group, 1);
}

TEST_F(Installation, AnUnsetOffsetIsTheZeroPointAndASetOneIsKept) {
    load();
    const Message<CGPoint()> offset{"offset"};
    const Message<void(CGPoint)> setOffset{"setOffset:"};
    Ref<Object> dateView = allocInit(objc_getClass("SBFLockScreenDateView"));
    ASSERT_NE(dateView, nullptr);
    EXPECT_EQ(send(dateView, offset), CGPointZero);
    send(dateView, setOffset, CGPointMake(12, 34));
    EXPECT_EQ(send(dateView, offset), CGPointMake(12, 34));
}

TEST_F(Installation, ObjectPropertiesRetainTheirValueUntilTheHostObjectGoes) {
    load();
    const Message<Ref<Object>()> batteryView{"qvl_batteryView"};
    const Message<void(Object*)> setBatteryView{"setQvl_batteryView:"};
    // Watches the value without keeping it alive.
    Weak<Object> weakValue;
    {
        Ref<Object> dateView = allocInit(objc_getClass("SBFLockScreenDateView"));
        Ref<Object> value = allocInit(objc_getClass("UIView"));
        weakValue = value;
        send(dateView, setBatteryView, value.get());
        // Drops the test's own reference, which leaves the date view as the owner that keeps the
        // value alive.
        value = nullptr;
        EXPECT_NE(send(dateView, batteryView), nullptr);
        send(dateView, setBatteryView, nullptr);
        EXPECT_EQ(send(dateView, batteryView), nullptr);
        EXPECT_EQ(weakValue.lock(), nullptr);  // setting absent released it
        value = allocInit(objc_getClass("UIView"));
        weakValue = value;
        send(dateView, setBatteryView, value.get());
    }
    // Both locals went at the end of the block, so the value can be gone only if the date view
    // gave up its reference too.
    EXPECT_EQ(weakValue.lock(), nullptr);
}

} // namespace
