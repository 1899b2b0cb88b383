// The lock screen's artwork view: what it shows, where it sits, and when
// it publishes its artwork.

#include "ArtworkFixture.h"

#include "foundation/NSNumber.h"
#include "objc/Class.h"

namespace {

using namespace objc;
using namespace artwork_test;

// Reads the host's instance variable directly, since the test looks at what is really on screen
// and not at what artworkImage answers. The result is null when the variable holds no image view.
Ref<UIImageView> imageViewOf(UIView* artworkView) {
    return dynamic_ref_cast<UIImageView>(object_getIvarObject(artworkView, "_artworkImageView"));
}

Ref<UIImage> placeholderOf(UIView* artworkView) {
    return dynamic_ref_cast<UIImage>(object_getIvarObject(artworkView, "_placeholderImage"));
}

// Measured in pixels, whatever the image's scale. A missing image gives a zero size, so a
// comparison with a real size fails as an ordinary expectation instead of crashing.
CGSize pixelSize(UIImage* image) {
    return image ? CGSizeMake(image->cgImage()->width(), image->cgImage()->height()) : CGSizeZero;
}

// Records pile up on the layer, so the last of a kind is the one the latest step caused. The
// pointer leads into the layer's list: fetch it again after each step. Null when there is no
// record of that kind.
const uikit::AnimationRecord* lastRecord(UIView* view, const std::string& kind) {
    const uikit::AnimationRecord* found = nullptr;
    for (const auto& record : send(view, sdk::layer)->animationRecords())
        if (record.kind == kind) found = &record;
    return found;
}

// A fresh artwork view inside a new holder of the given class, as the host
// builds one; its delayed set-up has not run yet. The lock screen's holder
// makes its artwork view itself.
struct HeldArtworkView {
    // Both are held, so the superview stays alive for as long as the test uses the view.
    Ref<UIView> holder, view;
};
HeldArtworkView artworkViewInside(Class* holderClass) {
    Ref<UIView> holder = send(send(holderClass, objc::msg::alloc), sdk::initWithFrame, CGRectMake(0, 0, 375, 667));
    // A plain UIView has no such variable and gives null, so a view is made and added below. The
    // lock screen's holder and its subclasses answer with the one they built, and adding a second
    // would leave two in one holder.
    Ref<UIView> own = dynamic_ref_cast<UIView>(object_getIvarObject(holder.get(), "_artworkView"));
    if (own) return {holder, own};
    Ref<UIView> artwork = send(send(objc_getClass("MPUNowPlayingArtworkView"), objc::msg::alloc), sdk::initWithFrame,
                               CGRectMake(0, 0, 100, 100));
    send(holder, sdk::addSubview, artwork.get());
    return {holder, artwork};
}

using ArtworkCapture = ArtworkTest;

TEST_F(ArtworkCapture, PublishesEachArtworkWithTheFallbackFlagAndShowsItThroughTheTransition) {
    loadEnabled({{"kQVLArtworkAnimationOption", 3.0}, {"kQVLArtworkBlurTransitionLength", 0.25}});
    play(solidImage(120, 90, 200, 40, 10).get());
    Ref<UIView> view = artworkView();
    ASSERT_TRUE(view);
    auto posts = artworkPosts();
    ASSERT_FALSE(posts.empty());
    // Starting playback may publish more than once, so the number is left open, but each post must
    // carry the real artwork and a false flag.
    for (auto& post : posts) {
        EXPECT_EQ(fallbackOf(post), false);
        EXPECT_EQ(pixelSize(publishedImage(post)), CGSizeMake(120, 90));
    }

    // No artwork: the placeholder shows and is published as the fallback.
    send(view, setArtworkImage, static_cast<UIImage*>(nullptr));
    Ref<UIImage> placeholder = placeholderOf(view);
    EXPECT_EQ(send(imageViewOf(view), sdk::image), placeholder);
    // Taking the posts also clears them, so each count of one covers just the change made since
    // the previous take.
    posts = artworkPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(fallbackOf(posts[0]), true);
    EXPECT_EQ(pixelSize(publishedImage(posts[0])), pixelSize(placeholder));

    Ref<UIImage> next = solidImage(64, 64, 10, 90, 200);
    send(view, setArtworkImage, next.get());
    EXPECT_EQ(send(imageViewOf(view), sdk::image), next);
    EXPECT_EQ(send(view, artworkImage), next);
    posts = artworkPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(fallbackOf(posts[0]), false);
    EXPECT_EQ(pixelSize(publishedImage(posts[0])), CGSizeMake(64, 64));
    const uikit::AnimationRecord* transition = lastRecord(imageViewOf(view).get(), "transition");
    ASSERT_TRUE(transition);
    // UIKit keeps the transition style in the option bits from 20 up, so the setting's 3 has to
    // arrive as 3 << 20.
    EXPECT_EQ(transition->options, 3ul << 20);
    EXPECT_DOUBLE_EQ(transition->duration, 0.25);

    // A style the platform does not have changes the artwork without one.
    set("kQVLArtworkAnimationOption", 12.0);
    send(view, setArtworkImage, solidImage(8, 8, 1, 2, 3).get());
    // UIKit's styles run from 0 to 7, so 12 shifted into place would spill into bits that do not
    // name a style. The options must come out as 0 instead.
    EXPECT_EQ(lastRecord(imageViewOf(view).get(), "transition")->options, 0ul);
}

TEST_F(ArtworkCapture, TheMasterSwitchLeavesTheFrameToTheHostButNotTheTransitionOrThePublishing) {
    loadEnabled({{"kQVLArtworkScale", 0.5}, {"kQVLArtworkOriginX", 0.0}, {"kQVLArtworkOriginY", 1.0}});
    play(solidImage(40, 40, 255, 0, 0).get());
    Ref<UIView> view = artworkView();
    set("kQVLEnabled", false);
    send(view, sdk::setFrame, CGRectMake(1, 2, 3, 4));
    EXPECT_EQ(send(view, sdk::frame), CGRectMake(1, 2, 3, 4));

    set("kQVLEnabled", true);
    send(view, sdk::setFrame, CGRectMake(1, 2, 3, 4));
    // The frame passed in is replaced. The side is 0.5 x 375 = 187.5; origin X 0 puts it at the
    // left edge, and origin Y 1 at the bottom, 667 - 187.5 = 479.5.
    EXPECT_EQ(send(view, sdk::frame), CGRectMake(0, 667 - 187.5, 187.5, 187.5));
    EXPECT_TRUE(lastRecord(view.get(), "spring")) << "it springs there";

    set("kQVLEnabled", false);
    // Drops what the frame changes and settings may have posted, so that the count below belongs
    // to the new artwork alone.
    takePosted();
    send(view, setArtworkImage, solidImage(20, 20, 0, 255, 0).get());
    EXPECT_TRUE(lastRecord(imageViewOf(view).get(), "transition"));
    EXPECT_EQ(artworkPosts().size(), 1u);
}

TEST_F(ArtworkCapture, TheSquareFollowsTheSettingsForTheNotificationsListed) {
    loadEnabled({{"kQVLArtworkScale", 0.8},
              {"kQVLArtworkOriginX", 0.5},
              {"kQVLArtworkOriginY", 0.25},
              {"kQVLArtworkScaleWithNotifications", 0.2},
              {"kQVLArtworkOriginXWithNotifications", 1.0},
              {"kQVLArtworkOriginYWithNotifications", 0.1}});
    play(solidImage(40, 40, 255, 0, 0).get());
    Ref<UIView> view = artworkView();
    struct Case {
        bool notifications;
        CGSize container;
        CGRect square;
    };
    // The side is the scale times the container's width, and each origin is a fraction of the room
    // left over. First row: 0.8 x 375 = 300, x = 0.5 x (375 - 300) = 37.5, y = 0.25 x (667 - 300)
    // = 91.75. Third row, with notifications: 0.2 x 375 = 75, x = 1.0 x 300, y = 0.1 x 592 = 59.2.
    const Case cases[] = {
        {false, {375, 667}, {{37.5, 91.75}, {300, 300}}},
        {false, {320, 568}, {{32, 78}, {256, 256}}},
        {true, {375, 667}, {{300, 59.2}, {75, 75}}},
        {true, {414, 736}, {{331.2, 65.32}, {82.8, 82.8}}},
    };
    for (const Case& c : cases) {
        // The flag goes straight into the store with no notification posted: the method reads it
        // at the moment it is called.
        setRuntimeFlag("kQVLHasNotifications", c.notifications);
        CGRect square = send(view, qvl_rectForArtworkViewWithContainer, c.container);
        EXPECT_NEAR(square.origin.x, c.square.origin.x, 1e-4) << c.container.width;
        EXPECT_NEAR(square.origin.y, c.square.origin.y, 1e-4) << c.container.width;
        EXPECT_NEAR(square.size.width, c.square.size.width, 1e-4) << c.container.width;
        EXPECT_NEAR(square.size.height, c.square.size.height, 1e-4) << c.container.width;
    }
}

TEST_F(ArtworkCapture, NotificationsHideTheArtworkUnlessItIsForcedVisible) {
    loadEnabled({{"kQVLArtworkScaleWithNotifications", 0.2}, {"kQVLArtworkScale", 0.6}});
    play(solidImage(40, 40, 255, 0, 0).get());
    Ref<UIView> view = artworkView();
    host->notify("Messages", "Ada", "Lunch?", std::nullopt);
    host->advance(1);
    EXPECT_EQ(send(view, sdk::alpha), 0.0);
    // The hidden view is still moved to its place for notifications, 75 wide, and goes back to 225
    // when they are cleared.
    EXPECT_NEAR(send(view, sdk::frame).size.width, 375 * 0.2, 1e-4);
    host->clearNotifications();
    host->advance(1);
    EXPECT_EQ(send(view, sdk::alpha), 1.0);
    EXPECT_NEAR(send(view, sdk::frame).size.width, 375 * 0.6, 1e-4);

    set("kQVLForceArtworkVisible", true);
    host->notify("Messages", "Ada", "Lunch?", std::nullopt);
    host->advance(1);
    EXPECT_EQ(send(view, sdk::alpha), 1.0);
    // Forced visibility holds against a later setAlpha as well, not just at the moment the
    // notifications arrive: 0.3 is turned into 1.
    send(view, sdk::setAlpha, 0.3);
    EXPECT_EQ(send(view, sdk::alpha), 1.0);
    // A settings change places it again.
    set("kQVLArtworkScaleWithNotifications", 0.4);
    EXPECT_NEAR(send(view, sdk::frame).size.width, 375 * 0.4, 1e-4);
}

// Holders that are not exactly the lock screen's artwork holder.
TEST_F(ArtworkCapture, AViewOutsideTheLockScreenBehavesAsTheHostsYetPublishesWhenActivated) {
    loadEnabled({{"kQVLForceArtworkVisible", true}});
    // The holder's class must match exactly. This subclass inherits everything from the lock
    // screen's holder, its own artwork view included, and still must not count as the lock screen.
    Class* subclass = Class::define("SBDashBoardMediaArtworkViewSubclassForTest", objc_getClass("SBDashBoardMediaArtworkView"));
    for (Class* holder : {UIView::staticClass(), subclass}) {
        SCOPED_TRACE(holder->name());
        HeldArtworkView held = artworkViewInside(holder);
        Ref<UIView> view = held.view;
        EXPECT_FALSE(send(view, qvl_isLSStyle));
        host->advance(1);  // the set-up ran, and registered nothing
        // Clears earlier posts, so the empty check further down covers the whole stretch from here
        // to the activation.
        takePosted();

        Ref<UIImage> image = solidImage(30, 30, 0, 0, 255);
        send(view, setArtworkImage, image.get());
        EXPECT_EQ(send(view, artworkImage), image);
        EXPECT_FALSE(lastRecord(imageViewOf(view).get(), "transition"));
        // Forced visibility is switched on for this test, so an alpha that stays at 0.5 shows that
        // the setting does not reach this view.
        send(view, sdk::setAlpha, 0.5);
        EXPECT_EQ(send(view, sdk::alpha), 0.5);
        send(view, sdk::setFrame, CGRectMake(5, 6, 7, 8));
        EXPECT_EQ(send(view, sdk::frame), CGRectMake(5, 6, 7, 8));
        // On the lock screen these two posts would hide or show the view and publish its artwork
        // again; a view that registered for nothing ignores both.
        post("kQVLHasNotificationsChanged", NSDictionary::with({{"kQVLHasNotifications", NSNumber::withBool(true)}}));
        post("kQVLMediaResumed");
        EXPECT_EQ(send(view, sdk::alpha), 0.5);
        EXPECT_TRUE(artworkPosts().empty());

        // Activation is a message to the view itself, not a notification, so it publishes even
        // where the set-up registered nothing.
        send(view, setActivated, true);
        auto posts = artworkPosts();
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(pixelSize(publishedImage(posts.back())), CGSizeMake(30, 30));
        EXPECT_EQ(fallbackOf(posts.back()), false);
    }
}

TEST_F(ArtworkCapture, TheSetUpWaitsHalfASecondThenListensAndPublishes) {
    loadEnabled({});
    HeldArtworkView held = artworkViewInside(objc_getClass("SBDashBoardMediaArtworkView"));
    Ref<UIView> view = held.view;
    takePosted();
    // 0.45 seconds is just short of the half second, so the post that follows finds no listener
    // yet. The further 0.1 brings the total to 0.55 and lets the set-up run.
    host->advance(0.45);
    post("kQVLMediaResumed");
    EXPECT_TRUE(artworkPosts().empty());
    host->advance(0.1);
    auto posts = artworkPosts();
    // This one post comes from the set-up itself, as the earlier resume went unheard. The resume
    // below then brings exactly one more, which shows that the view listens now and registered
    // once.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(fallbackOf(posts[0]), true);  // no artwork yet: the placeholder
    EXPECT_EQ(pixelSize(publishedImage(posts[0])), pixelSize(placeholderOf(view)));
    post("kQVLMediaResumed");
    EXPECT_EQ(artworkPosts().size(), 1u);
}

TEST_F(ArtworkCapture, TheScreenComingOnRepublishesOnlyWhileMediaShowsWithAnArtwork) {
    loadEnabled({});
    play(nullptr);
    takePosted();
    host->screenOff();
    host->screenOn();
    EXPECT_TRUE(artworkPosts().empty());  // the placeholder is not republished

    // Given straight to the view while media is already showing, so that the artwork is all that
    // differs from the first half of the test.
    send(artworkView(), setArtworkImage, solidImage(50, 50, 9, 9, 9).get());
    takePosted();
    host->screenOff();
    EXPECT_TRUE(artworkPosts().empty());
    host->screenOn();
    auto posts = artworkPosts();
    ASSERT_EQ(posts.size(), 1u);
    // This post carries no fallback entry at all, which is not the same as the false that a change
    // of artwork publishes. Code reading the flag has to cope with its absence.
    EXPECT_EQ(fallbackOf(posts[0]), std::nullopt);
    EXPECT_EQ(pixelSize(publishedImage(posts[0])), CGSizeMake(50, 50));

    // The artwork is still there, so the silence that follows is due to the flag alone.
    setRuntimeFlag("kQVLIsShowingMediaControls", false);
    host->screenOff();
    host->screenOn();
    EXPECT_TRUE(artworkPosts().empty());
}

TEST_F(ArtworkCapture, AViewGoingAwayPublishesNoArtwork) {
    loadEnabled({});
    play(solidImage(40, 40, 255, 0, 0).get());
    takePosted();
    host->stop();
    host->advance(1);
    auto posts = artworkPosts();
    ASSERT_FALSE(posts.empty());
    EXPECT_FALSE(artworkView());
    // The final post has no user info whatever, which the background takes as a sign to go. The
    // test below covers the other form, where the dictionary exists but has no artwork in it.
    EXPECT_EQ(userInfoOf(posts.back()), nullptr);
}

TEST_F(ArtworkCapture, NeitherArtworkNorPlaceholderPublishesNoArtwork) {
    loadEnabled({});
    play(nullptr);
    Ref<UIView> view = artworkView();
    // Removed behind the view's back, since the view normally has a placeholder to fall back on.
    object_setIvarObject(view.get(), "_placeholderImage", nullptr);
    takePosted();
    send(view, setArtworkImage, static_cast<UIImage*>(nullptr));
    auto posts = artworkPosts();
    ASSERT_EQ(posts.size(), 1u);
    // The dictionary must be present here: it still carries the fallback flag, and only the
    // artwork entry is left out.
    ASSERT_NE(userInfoOf(posts[0]), nullptr);
    EXPECT_EQ(userInfoOf(posts[0])->get("kQVLMediaArtwork"), nullptr);
    EXPECT_EQ(fallbackOf(posts[0]), true);
}

} // namespace
