/*
 * Checks where the calendar peer's views end up when a frame is set on them while the band
 * settings are in force. The fixture marks the peer as installed, loads the module and then writes
 * the settings. Each test flips flags in the shared runtime store, sets a frame on a fresh view
 * and reads it back. With the master switch on, x and width of the request survive, while y and
 * height come from the settings.
 */
#include "../ModuleHostFixture.h"

#include "foundation/NSNumber.h"
#include "uikit/UIKitMessages.h"

namespace {

using namespace objc;

const Message<Ref<Object>()> sharedRuntimeProvider{"sharedRuntimeProvider"};
const Message<void(Object*, NSString*)> setValueForKey{"setValue:forKey:"};
const Message<long()> presentationPriority{"presentationPriority"};

// The calendar peer's views take the notification band: on a 667-point
// screen, top 0.5 and height 0.25 give y 333.5 and height 166.75.
class CalendarBand : public ModuleHostTest {
protected:
    void SetUp() override {
        ModuleHostTest::SetUp();
        // Has to precede load(), because the peer's rows are installed while the module loads.
        host->boot().calendarInstalled = true;
        load();
        host->setSetting("kQVLEnabled", true);
        host->setSetting("kQVLNotificationOriginY", 0.5);
        host->setSetting("kQVLNotificationHeight", 0.25);
        host->setSetting("kQVLNotificationWithMediaOriginY", 0.75);
        host->setSetting("kQVLNotificationWithMediaHeight", 0.125);
        host->advance(0);
    }
    void setFlag(const char* key, bool value) {
        Ref<Object> store = send(objc_getClass("QVLProvider"), sharedRuntimeProvider);
        send(store, setValueForKey, NSNumber::withBool(value), NSString::from(key));
    }
    // Makes a new view at each call, so a flag changed between two calls is seen by the next frame
    // that is set.
    CGRect placed(const char* className) {
        Ref<Object> view = allocInit(objc_getClass(className));
        send(view, ::msg::setFrame, CGRectMake(10, 20, 300, 40));
        return send(view, ::msg::frame);
    }
};

TEST_F(CalendarBand, ViewsTakeTheBandAndTheTableMovesUpWithNotifications) {
    EXPECT_EQ(placed("CFLCollectionFooterView"), CGRectMake(10, 333.5, 300, 166.75));
    EXPECT_EQ(placed("CFLEventTable"), CGRectMake(10, 333.5, 300, 166.75));
    setFlag("kQVLHasNotifications", true);
    // Notifications move the table to y 0 but leave its height at 0.25 of the screen; the footer
    // does not move.
    EXPECT_EQ(placed("CFLEventTable"), CGRectMake(10, 0, 300, 166.75));
    EXPECT_EQ(placed("CFLCollectionFooterView"), CGRectMake(10, 333.5, 300, 166.75));
}

TEST_F(CalendarBand, MediaControlsSelectTheWithMediaBand) {
    setFlag("kQVLIsShowingMediaControls", true);
    // 667 * 0.75 = 500.25 and 667 * 0.125 = 83.375.
    EXPECT_EQ(placed("CFLCollectionFooterView"), CGRectMake(10, 500.25, 300, 83.375));
    EXPECT_EQ(placed("CFLEventTable"), CGRectMake(10, 500.25, 300, 83.375));
}

TEST_F(CalendarBand, MasterSwitchOffKeepsThePeersRectanglesButNotItsPriority) {
    host->setSetting("kQVLEnabled", false);
    host->advance(0);
    setFlag("kQVLHasNotifications", true);
    EXPECT_EQ(placed("CFLCollectionFooterView"), CGRectMake(10, 20, 300, 40));
    EXPECT_EQ(placed("CFLEventTable"), CGRectMake(10, 20, 300, 40));
    Ref<Object> controller = allocInit(objc_getClass("CFLSBDashBoardViewControllerBase"));
    EXPECT_EQ(send(controller, presentationPriority), 0);
}

} // namespace
