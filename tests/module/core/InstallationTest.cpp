#include "../ModuleHostFixture.h"

#include "substrate/InstalledHooks.h"

#include <dlfcn.h>

namespace {

using namespace objc;

// The table the loaded module publishes (the loader opens libraries into
// the global scope).
std::vector<QuorvelHookRow> installedTable() {
    auto table = reinterpret_cast<substrate::InstalledRowsFunction>(dlsym(RTLD_DEFAULT, substrate::kInstalledRowsSymbol));
    if (!table) return {};
    size_t count = 0;
    const QuorvelHookRow* rows = table(&count);
    return std::vector<QuorvelHookRow>(rows, rows + count);
}

int rowsOfGroup(const std::vector<QuorvelHookRow>& rows, int group) {
    int n = 0;
    for (auto& row : rows) n += row.group == group;
    return n;
}

class Installation : public ModuleHostTest {};

TEST_F(Installation, WithoutTheCalendarPeerGroupOneIsLeftOutAndTheOthersInstalled) {
    load();
    std::vector<QuorvelHookRow> all = installedTable();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(rowsOfGroup(all, 1), 0);
    EXPECT_GT(rowsOfGroup(all, 11), 0);
    EXPECT_GT(rowsOfGroup(all, 22), 0);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].group, all[i].group);
}

TEST_F(Installation, WithTheCalendarPeerItsThreeRowsComeFirst) {
    host->boot().calendarInstalled = true;
    load();
    std::vector<QuorvelHookRow> rows = installedTable();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_STREQ(rows[0].cls, "CFLSBDashBoardViewControllerBase");
    EXPECT_STREQ(rows[0].selector, "presentationPriority");
    EXPECT_STREQ(rows[1].cls, "CFLEventTable");
    EXPECT_STREQ(rows[2].cls, "CFLCollectionFooterView");
    EXPECT_STREQ(rows[2].selector, "setFrame:");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].kind, QuorvelHookReplaced);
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
    Weak<Object> weakValue;
    {
        Ref<Object> dateView = allocInit(objc_getClass("SBFLockScreenDateView"));
        Ref<Object> value = allocInit(objc_getClass("UIView"));
        weakValue = value;
        send(dateView, setBatteryView, value.get());
        value = nullptr;
        EXPECT_NE(send(dateView, batteryView), nullptr);
        send(dateView, setBatteryView, nullptr);
        EXPECT_EQ(send(dateView, batteryView), nullptr);
        EXPECT_EQ(weakValue.lock(), nullptr);  // setting absent released it
        value = allocInit(objc_getClass("UIView"));
        weakValue = value;
        send(dateView, setBatteryView, value.get());
    }
    EXPECT_EQ(weakValue.lock(), nullptr);
}

} // namespace
