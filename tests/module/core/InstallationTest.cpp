#include "../ModuleHostFixture.h"

#include "sim/Dump.h"
#include "sim/Expect.h"
#include "sim/InstalledTable.h"

#include "uikit/UIImage.h"
#include "uikit/UIView.h"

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
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].group, all[i].group);
}

TEST_F(Installation, WithTheCalendarPeerItsThreeRowsComeFirst) {
    host->boot().calendarInstalled = true;
    load();
    std::vector<InstalledRow> rows = installedTable();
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

// The view of exactly that class first met depth-first, or null.
UIView* findView(UIView* root, const char* className) {
    if (!root) return nullptr;
    if (root->isa()->name() == className) return root;
    for (const auto& sub : root->subviews())
        if (UIView* found = findView(sub.get(), className)) return found;
    return nullptr;
}

// The table names where each added property's value is attached, so the
// dump shows what the setters stored on the host's own objects.
TEST_F(Installation, TheDumpShowsWhatTheAddedPropertiesHold) {
    load();
    const Message<void(CGPoint)> setOffset{"setOffset:"};
    const Message<void(Object*)> setBatteryView{"setQvl_batteryView:"};
    const Message<void(Object*)> setArtworkBaseImage{"setQvl_artworkBaseImage:"};
    UIView* dateView = findView(host->window(), "SBFLockScreenDateView");
    UIView* dashboardView = findView(host->window(), "SBDashBoardView");
    ASSERT_TRUE(dateView && dashboardView);
    sim::AddedProperties added(installedTable());
    auto shown = [&](const char* path) {
        sim::Json document = sim::Json::object();
        document.set("views", sim::dumpView(host->window(), added));
        const sim::Json* value = sim::Path::parse(path).find(document, nullptr);
        return value ? value->write(false) : std::string("missing");
    };

    EXPECT_EQ(shown("views//SBFLockScreenDateView[0].addedProperties"),
              R"({"qvl_batteryView": null, "qvl_timeLabel": null, "qvl_dateLabel": null, "qvl_weatherLabel": null, "offset": null})");
    send(dateView, setOffset, CGPointMake(12, -34));
    send(dateView, setBatteryView, allocInit(objc_getClass("UIView")).get());
    send(dashboardView, setArtworkBaseImage, UIImage::withCGImage(CGImage::createBlank(8, 6).get(), 2).get());
    EXPECT_EQ(shown("views//SBFLockScreenDateView[0].addedProperties.offset"), "[12, -34]");
    EXPECT_EQ(shown("views//SBFLockScreenDateView[0].addedProperties.qvl_batteryView"), R"("UIView")");
    EXPECT_EQ(shown("views//SBDashBoardView[0].addedProperties.qvl_artworkBaseImage"),
              R"({"width": 4, "height": 3, "scale": 2, "name": null})");
    EXPECT_EQ(shown("views//SBDashBoardView[0].addedProperties.qvl_artworkImageView"), "null");
}

} // namespace
