#include "../ModuleHostFixture.h"

#include "foundation/NSNumber.h"
#include "uikit/UIKitMessages.h"

namespace {

using namespace objc;

const Message<long()> presentationPriority{"presentationPriority"};

// The calendar peer's views take the notification band: on a 667-point
// screen, top 0.5 and height 0.25 give y 333.5 and height 166.75.
class CalendarBand : public ModuleHostTest {
protected:
    void SetUp() override {
        ModuleHostTest::SetUp();
        host->boot().calendarInstalled = true;
        load();
        set({{"kQVLEnabled", true},
             {"kQVLNotificationOriginY", 0.5},
             {"kQVLNotificationHeight", 0.25},
             {"kQVLNotificationWithMediaOriginY", 0.75},
             {"kQVLNotificationWithMediaHeight", 0.125}});
    }
    CGRect placed(const char* className) {
        Ref<Object> view = allocInit(objc_getClass(className));
        send(view, sdk::setFrame, CGRectMake(10, 20, 300, 40));
        return send(view, sdk::frame);
    }
};

TEST_F(CalendarBand, ViewsTakeTheBandAndTheTableMovesUpWithNotifications) {
    EXPECT_EQ(placed("CFLCollectionFooterView"), CGRectMake(10, 333.5, 300, 166.75));
    EXPECT_EQ(placed("CFLEventTable"), CGRectMake(10, 333.5, 300, 166.75));
    setRuntimeFlag("kQVLHasNotifications", true);
    EXPECT_EQ(placed("CFLEventTable"), CGRectMake(10, 0, 300, 166.75));
    EXPECT_EQ(placed("CFLCollectionFooterView"), CGRectMake(10, 333.5, 300, 166.75));
}

TEST_F(CalendarBand, MediaControlsSelectTheWithMediaBand) {
    setRuntimeFlag("kQVLIsShowingMediaControls", true);
    EXPECT_EQ(placed("CFLCollectionFooterView"), CGRectMake(10, 500.25, 300, 83.375));
    EXPECT_EQ(placed("CFLEventTable"), CGRectMake(10, 500.25, 300, 83.375));
}

TEST_F(CalendarBand, MasterSwitchOffKeepsThePeersRectanglesButNotItsPriority) {
    set("kQVLEnabled", false);
    setRuntimeFlag("kQVLHasNotifications", true);
    EXPECT_EQ(placed("CFLCollectionFooterView"), CGRectMake(10, 20, 300, 40));
    EXPECT_EQ(placed("CFLEventTable"), CGRectMake(10, 20, 300, 40));
    Ref<Object> controller = allocInit(objc_getClass("CFLSBDashBoardViewControllerBase"));
    EXPECT_EQ(send(controller, presentationPriority), 0);
}

} // namespace
