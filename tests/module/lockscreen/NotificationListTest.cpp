#include "LockScreenFixture.h"

#include "foundation/NSNotification.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/UIKitMessages.h"

namespace {

using namespace objc;

const Message<CGRect()> suggestedListViewFrame{"_suggestedListViewFrame"};
const Message<bool()> hasContent{"hasContent"};
const Message<Ref<Object>()> notificationListScrollView{"notificationListScrollView"};

class NotificationList : public LockScreenTest {
protected:
    Ref<Object> list() { return hostObject("SBDashBoardNotificationListViewController"); }
    Ref<UIView> scrollView() { return static_ref_cast<UIView>(send(list(), notificationListScrollView)); }
};

// On a 667-point screen the host suggests (8, 170, 359, 417); the band
// replaces only its vertical placement.
TEST_F(NotificationList, MediaControlsChooseTheWithMediaBandAndRePresentTheList) {
    loadEnabled({{"kQVLNotificationOriginY", 0.25},
              {"kQVLNotificationHeight", 0.5},
              {"kQVLNotificationWithMediaOriginY", 0.5},
              {"kQVLNotificationWithMediaHeight", 0.25}});
    EXPECT_EQ(send(list(), suggestedListViewFrame), CGRectMake(8, 166.75, 359, 333.5));
    host->notify("Messages", "Ada", "Lunch at one?", std::nullopt);
    host->advance(0);

    // The media state announces itself before the store changes, and the
    // list presents itself again on the announcement.
    send(scrollView(), sdk::setAlpha, 0.5);
    NSNotificationCenter::defaultCenter()->post(NSString::from("kQVLMediaVisibilityChanged").get(), nullptr, nullptr);
    EXPECT_EQ(send(scrollView(), sdk::alpha), 1.0);
    setRuntimeFlag("kQVLIsShowingMediaControls", true);
    EXPECT_EQ(send(list(), suggestedListViewFrame), CGRectMake(8, 333.5, 359, 166.75));
    host->advance(0);
    EXPECT_EQ(send(scrollView(), sdk::frame), CGRectMake(8, 333.5, 359, 166.75));
}

TEST_F(NotificationList, ContentChangesReachStateAndObserversBeforeTheHost) {
    loadEnabled({});
    struct Seen {
        std::string name;
        bool storedFlag, hostHasContent;
    };
    std::vector<Seen> seen;
    Ref<Object> controller = list();
    auto record = [&](NSNotification* note) {
        seen.push_back({stringText(note->name()), storedFlag("kQVLHasNotifications"), send(controller, hasContent)});
    };
    auto* center = NSNotificationCenter::defaultCenter();
    Ref<Object> state = center->addObserver(NSString::from("kQVLStateChanged").get(), nullptr, nullptr, record);
    Ref<Object> notes = center->addObserver(NSString::from("kQVLHasNotificationsChanged").get(), nullptr, nullptr, record);

    host->notify("Messages", "Ada", "Lunch at one?", std::nullopt);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "kQVLStateChanged");
    EXPECT_EQ(seen[1].name, "kQVLHasNotificationsChanged");
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.storedFlag) << s.name;
        EXPECT_FALSE(s.hostHasContent) << s.name;
    }
    EXPECT_TRUE(send(controller, hasContent));

    seen.clear();
    host->clearNotifications();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.storedFlag) << s.name;
        EXPECT_TRUE(s.hostHasContent) << s.name;
    }
    center->removeObserver(state.get());
    center->removeObserver(notes.get());
}

} // namespace
