#include "../ModuleHostFixture.h"

#include "foundation/NSNumber.h"

#include <thread>

namespace {

using namespace objc;

const Message<Ref<Object>()> sharedProvider{"sharedProvider"};
const Message<Ref<Object>()> sharedRuntimeProvider{"sharedRuntimeProvider"};
const Message<bool(NSString*)> boolForKey{"boolForKey:"};
const Message<int(NSString*)> intForKey{"intForKey:"};
const Message<void()> postStateChangedNotification{"postStateChangedNotification"};

class SettingsAndState : public ModuleHostTest {
protected:
    Class* provider() { return objc_getClass("QVLProvider"); }
    Ref<Object> store() { return send(provider(), sharedRuntimeProvider); }
    int state() { return send(store(), intForKey, NSString::from("kQVLState")); }
};

TEST_F(SettingsAndState, OneProviderUnderConcurrentFirstCalls) {
    load();
    Ref<Object> first, second;
    std::thread a([&] { first = send(provider(), sharedProvider); });
    std::thread b([&] { second = send(provider(), sharedProvider); });
    // The two results are plain variables written by the threads, so they may be read only after
    // both joins.
    a.join();
    b.join();
    // Without this check two null results would compare equal and pass.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(isKindOf(first, objc_getClass("HVPreferencesProvider")));
    EXPECT_EQ(send(provider(), sharedProvider), first);
}

TEST_F(SettingsAndState, ASettingsChangePostsPrefsChangedOnceWithoutObjectOrUserInfo) {
    load();
    send(provider(), sharedProvider);  // the provider listens from its creation on
    takePosted();
    host->setSetting("kQVLEnabled", false);
    host->advance(0);
    int count = 0;
    for (auto& post : takePosted())
        if (post.name == "kQVLPrefsChanged") {
            ++count;
            EXPECT_EQ(post.userInfo, nullptr);
        }
    EXPECT_EQ(count, 1);
    // The same provider answers the new value without being created again.
    EXPECT_FALSE(send(send(provider(), sharedProvider), boolForKey, NSString::from("kQVLEnabled")));
}

TEST_F(SettingsAndState, StateFollowsEveryCombinationAndAnnouncesTheStoredValue) {
    load();
    EXPECT_EQ(state(), 0);  // before any announcement
    EXPECT_FALSE(send(store(), boolForKey, NSString::from("kQVLHasNotifications")));
    struct Case {
        bool notifications, media, today;
        int expected;
    };
    // Includes 3 -> 4 -> 3 and a repeat of an unchanged state.
    const Case cases[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2}, {true, true, false, 3},
                          {true, true, true, 4},    {true, true, false, 3},  {true, true, false, 3},  {false, false, true, 4}};
    for (const Case& c : cases) {
        setRuntimeFlag("kQVLHasNotifications", c.notifications);
        setRuntimeFlag("kQVLIsShowingMediaControls", c.media);
        setRuntimeFlag("kQVLTodayViewVisible", c.today);
        takePosted();
        send(store(), postStateChangedNotification);
        EXPECT_EQ(state(), c.expected);
        auto posted = takePosted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].name, "kQVLStateChanged");
        ASSERT_NE(userInfoOf(posted[0]), nullptr);
        EXPECT_EQ(foundation::intOf(userInfoOf(posted[0])->get("kState")), c.expected);
    }
}

} // namespace
