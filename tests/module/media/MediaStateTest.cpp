#include "MediaFixture.h"

#include "foundation/NSArray.h"

namespace {

using namespace objc;

const Message<void()> updateMediaControlsVisibility{"_updateMediaControlsVisibility"};
const Message<void(id, long)> nowPlayingControllerDidChangeToState{"nowPlayingController:didChangeToState:"};
const Message<Ref<Object>()> sharedInstance{"sharedInstance"};
const Message<void(NSDictionary*)> setNowPlayingInfo{"setNowPlayingInfo:"};
const Message<Ref<NSDictionary>()> nowPlayingInfo{"nowPlayingInfo"};
const Message<void(id)> aggregateAppearance{"aggregateAppearance:"};
const Message<Ref<NSArray>()> components{"components"};

constexpr const char* kVisibility = "kQVLMediaVisibilityChanged";
constexpr const char* kState = "kQVLStateChanged";

using MediaState = MediaTest;

TEST_F(MediaState, EachRealChangeOfVisibilityIsAnnouncedOnceBeforeTheStoreChanges) {
    load();
    takePosted();
    // Nothing plays and the store has no value yet: no change to announce.
    send(contentController(), updateMediaControlsVisibility);
    EXPECT_TRUE(postedOf({kVisibility, kState}).empty());

    std::vector<bool> storedDuringAnnouncement;
    whilePosted(kVisibility, [&](NSNotification*) { storedDuringAnnouncement.push_back(storedFlag("kQVLIsShowingMediaControls")); });
    host->play("Evening Light", "The Harbour Lines", std::nullopt);  // false -> true
    send(contentController(), updateMediaControlsVisibility);        // true -> true
    host->stop();                                                    // true -> false

    auto posts = postedOf({kVisibility, kState});
    ASSERT_EQ(posts.size(), 4u);
    const struct {
        const char* name;
        const char* key;
        int value;
    } expected[] = {{kVisibility, "kQVLIsShowingMediaControls", 1}, {kState, "kState", 2},
                    {kVisibility, "kQVLIsShowingMediaControls", 0}, {kState, "kState", 0}};
    for (size_t i = 0; i < posts.size(); ++i) {
        EXPECT_EQ(posts[i].name, expected[i].name) << i;
        ASSERT_NE(userInfoOf(posts[i]), nullptr) << i;
        EXPECT_EQ(userInfoOf(posts[i])->count(), 1u) << i;
        EXPECT_EQ(foundation::intOf(userInfoOf(posts[i])->get(expected[i].key)), expected[i].value) << i;
    }
    // Observers of the change still find the previous value in the store.
    EXPECT_EQ(storedDuringAnnouncement, (std::vector<bool>{false, true}));
    EXPECT_FALSE(storedFlag("kQVLIsShowingMediaControls"));
}

TEST_F(MediaState, OnlyPausedToPlayingIsResumedPlaybackAndItIsAnnouncedBeforeTheHostKnows) {
    load();
    Object* content = contentController();
    std::vector<long> stateDuringAnnouncement;
    whilePosted("kQVLMediaResumed", [&](NSNotification*) {
        stateDuringAnnouncement.push_back(object_getIvar<long>(content, "_nowPlayingState").value_or(-1));
    });
    const struct {
        long before, after;
        bool resumed;
    } cases[] = {{1, 2, true}, {0, 2, false}, {2, 2, false}, {2, 1, false}, {1, 3, false}, {1, 0, false}};
    for (const auto& c : cases) {
        object_setIvar<long>(content, "_nowPlayingState", c.before);
        stateDuringAnnouncement.clear();
        takePosted();
        send(content, nowPlayingControllerDidChangeToState, nullptr, c.after);
        auto posts = postedOf({"kQVLMediaResumed"});
        ASSERT_EQ(posts.size(), c.resumed ? 1u : 0u) << c.before << " -> " << c.after;
        if (c.resumed) {
            EXPECT_EQ(posts[0].userInfo, nullptr);
            EXPECT_EQ(stateDuringAnnouncement, std::vector<long>{c.before});
        }
        // The host learns the new state all the same.
        EXPECT_EQ(object_getIvar<long>(content, "_nowPlayingState"), c.after);
    }
}

TEST_F(MediaState, NowPlayingInformationOrItsAbsenceIsAnnouncedOnceAfterTheHostStoredIt) {
    load();
    Ref<Object> mediaController = send(objc_getClass("SBMediaController"), sharedInstance);
    Ref<NSDictionary> storedDuringPost;
    for (const char* name : {"kQVLNowPlayingInfoChanged", "kQVLNowPlayingAppCrashed"})
        whilePosted(name, [&](NSNotification*) { storedDuringPost = send(mediaController, nowPlayingInfo); });
    const struct {
        Ref<NSDictionary> info;
        const char* posted;
    } cases[] = {{NSDictionary::with({}), "kQVLNowPlayingInfoChanged"},
                 {NSDictionary::with({{"kMRMediaRemoteNowPlayingInfoTitle", NSString::from("Tide")}}), "kQVLNowPlayingInfoChanged"},
                 {nullptr, "kQVLNowPlayingAppCrashed"}};
    for (const auto& c : cases) {
        takePosted();
        storedDuringPost = NSDictionary::with({{"unrelated", NSString::from("x")}});
        send(mediaController, setNowPlayingInfo, c.info.get());
        auto posts = postedOf({"kQVLNowPlayingInfoChanged", "kQVLNowPlayingAppCrashed"});
        ASSERT_EQ(posts.size(), 1u) << c.posted;
        EXPECT_EQ(posts[0].name, c.posted);
        EXPECT_EQ(posts[0].userInfo, nullptr);
        EXPECT_EQ(storedDuringPost, c.info);
    }
}

TEST_F(MediaState, TheNowPlayingControllerAddsNothingToTheAppearanceEnabledOrNot) {
    load();
    Ref<Object> controller = allocInit(objc_getClass("SBDashBoardNowPlayingViewController"));
    for (bool enabled : {true, false}) {
        host->setSetting("kQVLEnabled", enabled);
        host->advance(0);
        Ref<Object> appearance = allocInit(objc_getClass("SBDashBoardAppearance"));
        send(controller, aggregateAppearance, appearance.get());
        EXPECT_EQ(send(appearance, components)->count(), 0u) << "enabled " << enabled;
    }
}

} // namespace
