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
    // The declared rows that did not install.
    std::vector<InstalledRow> leftOut() {
        auto declared = sim::declaredRows(sim::moduleLibraryPath(root.path()));
        EXPECT_TRUE(declared);
        return sim::rowsNotInstalled(declared.value_or(std::vector<InstalledRow>{}), installedTable());
    }
};

// What a listing shows as not installed is exactly what the absent peer
// leaves out: every other declared row is installed, and the declared
// table is in installation order.
TEST_F(Installation, WithoutTheCalendarPeerOnlyItsThreeDeclaredRowsAreLeftOut) {
    load();
    std::vector<InstalledRow> missing = leftOut();
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_EQ(missing[0].cls, "CFLSBDashBoardViewControllerBase");
    EXPECT_EQ(missing[1].cls, "CFLEventTable");
    EXPECT_EQ(missing[2].cls, "CFLCollectionFooterView");
    for (const InstalledRow& row : missing) EXPECT_EQ(row.group, 1);
    auto declared = sim::declaredRows(sim::moduleLibraryPath(root.path())).value_or(std::vector<InstalledRow>{});
    EXPECT_EQ(declared.size(), installedTable().size() + 3);
}

TEST_F(Installation, WithTheCalendarPeerNoDeclaredRowIsLeftOut) {
    host->boot().calendarInstalled = true;
    load();
    EXPECT_TRUE(leftOut().empty());
}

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

// The notification and widget styling rows, in the order they install:
// per class, replacements first, then additions, a property's getter
// before its setter.
TEST_F(Installation, TheGroupsInstallInOrderAndTheStylingGroupHasEveryRowInItsPlace) {
    load();
    std::vector<InstalledRow> all = installedTable();
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].group, all[i].group) << i;

    struct Row {
        const char* cls;
        const char* selector;
        bool added;
    };
    const Row expected[] = {
        {"NCNotificationLongLookView", "_configureHeaderClippingViewIfNecessary", false},
        {"NCNotificationLongLookView", "_configureHeaderContentViewIfNecessary", false},
        {"NCNotificationLongLookView", "_configureNotificationContentViewIfNecessary", false},
        {"NCShortLookView", "initWithMaterialSettings:", false},
        {"NCShortLookView", "willMoveToSuperview", false},
        {"NCShortLookView", "dealloc", false},
        {"NCShortLookView", "setIcon:", false},
        {"NCShortLookView", "isHeaderHidden", false},
        {"NCShortLookView", "updateCell", true},
        {"NCShortLookView", "updateBlur", true},
        {"NCShortLookView", "dominantColorForIcon", true},
        {"NCShortLookView", "iconAlt", true},
        {"NCShortLookView", "setIconAlt:", true},
        {"NCShortLookView", "contentPointer", true},
        {"NCShortLookView", "setContentPointer:", true},
        {"NCNotificationShortLookView", "_configureHeaderOverlayViewIfNecessary", false},
        {"NCNotificationShortLookView", "_configureMainOverlayViewIfNecessary", false},
        {"NCNotificationShortLookView", "_configureNotificationContentViewIfNecessary", false},
        {"NCNotificationShortLookView", "setBackgroundView:", false},
        {"NCNotificationShortLookView", "_configureBackgroundViewIfNecessary", false},
        {"NCNotificationShortLookView", "layoutSubviews", false},
        {"NCNotificationShortLookView", "activeTint", true},
        {"NCNotificationShortLookView", "setActiveTint:", true},
        {"WGWidgetShortLookView", "_configureHeaderOverlayViewIfNecessary", false},
        {"WGWidgetShortLookView", "_configureMainOverlayViewIfNecessary", false},
        {"WGWidgetShortLookView", "setBackgroundView:", false},
        {"WGWidgetShortLookView", "_configureBackgroundViewIfNecessary", false},
        {"WGWidgetShortLookView", "didMoveToSuperview", false},
        {"WGWidgetShortLookView", "handleLongPress:", true},
        {"WGShortLookStyleButton", "_layoutTitleLabel", false},
        {"WGShortLookStyleButton", "sizeThatFits:", false},
        {"WGShortLookStyleButton", "_setBackgroundViewCornerRadius:", false},
        {"WGShortLookStyleButton", "_configureMaskIfNecessary", false},
        {"WGShortLookStyleButton", "setBackgroundView:", false},
        {"WGShortLookStyleButton", "_configureBackgroundViewIfNecessary", false},
        {"WGShortLookStyleButton", "willMoveToSuperview", false},
        {"WGShortLookStyleButton", "dealloc", false},
        {"WGShortLookStyleButton", "updateBlur", true},
        {"WGShortLookStyleButton", "background", true},
        {"WGShortLookStyleButton", "setBackground:", true},
        {"NCNotificationListCellActionButton", "setCustomBackgroundView:", false},
        {"NCNotificationListCellActionButton", "setBackgroundView:", false},
        {"NCNotificationListCellActionButton", "_configureBackgroundViewIfNecessary", false},
        {"NCNotificationListCellActionButton", "willMoveToSuperview", false},
        {"NCNotificationListCellActionButton", "dealloc", false},
        {"NCNotificationListCellActionButton", "updateBlur", true},
        {"WGWidgetListFooterView", "sizeThatFits:", false},
        {"WGWidgetListFooterView", "layoutSubviews", false},
        {"WGWidgetAttributionView", "initWithWidgetAttributedString:", false},
        {"NCNotificationContentView", "_contentInsetsForShortLook", false},
        {"NCNotificationContentView", "layoutSubviews", false},
        {"NCNotificationContentView", "setAltIcon:", true},
        {"NCNotificationContentView", "altIconView", true},
        {"NCNotificationContentView", "setAltIconView:", true},
    };
    std::vector<InstalledRow> styling;
    for (auto& row : all)
        if (row.group == 22) styling.push_back(row);
    ASSERT_EQ(styling.size(), std::size(expected));
    for (size_t i = 0; i < styling.size(); ++i) {
        EXPECT_EQ(styling[i].cls, expected[i].cls) << i;
        EXPECT_EQ(styling[i].selector, expected[i].selector) << i;
        EXPECT_EQ(styling[i].added, expected[i].added) << i;
    }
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
        // A gauge, since the date view tears down what it holds when it goes.
        Ref<Object> value = allocInit(objc_getClass("HVBatteryIndicator"));
        weakValue = value;
        send(dateView, setBatteryView, value.get());
        value = nullptr;
        EXPECT_NE(send(dateView, batteryView), nullptr);
        send(dateView, setBatteryView, nullptr);
        EXPECT_EQ(send(dateView, batteryView), nullptr);
        host->advance(1);  // the gauge's own refreshes hold it until they have run
        EXPECT_EQ(weakValue.lock(), nullptr);  // setting absent released it
        value = allocInit(objc_getClass("HVBatteryIndicator"));
        weakValue = value;
        send(dateView, setBatteryView, value.get());
    }
    host->advance(1);
    EXPECT_EQ(weakValue.lock(), nullptr);
}

// The table names where each added property's value is attached, so the
// dump shows what the setters stored on the host's own objects.
TEST_F(Installation, TheDumpShowsWhatTheAddedPropertiesHold) {
    // Disabled, the module fills none of the date view's properties itself.
    loadWith({{"kQVLEnabled", false}});
    const Message<void(CGPoint)> setOffset{"setOffset:"};
    const Message<void(Object*)> setBatteryView{"setQvl_batteryView:"};
    const Message<void(Object*)> setArtworkBaseImage{"setQvl_artworkBaseImage:"};
    UIView* dateView = viewOfClass("SBFLockScreenDateView");
    UIView* dashboardView = viewOfClass("SBDashBoardView");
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
    send(dateView, setBatteryView, allocInit(objc_getClass("HVBatteryIndicator")).get());
    send(dashboardView, setArtworkBaseImage, UIImage::withCGImage(CGImage::createBlank(8, 6).get(), 2).get());
    EXPECT_EQ(shown("views//SBFLockScreenDateView[0].addedProperties.offset"), "[12, -34]");
    EXPECT_EQ(shown("views//SBFLockScreenDateView[0].addedProperties.qvl_batteryView"), R"("HVBatteryIndicator")");
    EXPECT_EQ(shown("views//SBDashBoardView[0].addedProperties.qvl_artworkBaseImage"),
              R"({"width": 4, "height": 3, "scale": 2, "name": null})");
    EXPECT_EQ(shown("views//SBDashBoardView[0].addedProperties.qvl_artworkImageView"), "null");
}

} // namespace
