/*
 * Plays, pauses and stops items on a booted host and checks what the lock screen makes of it. Each
 * step goes through host(), and its outcome is read back from the views found by class name in the
 * window, from the media controller's now-playing dictionary and from the state number kept by the
 * main page's content controller. These come and go with playback, so the helpers look them up
 * afresh on each call. The last test plays nothing: it creates a controller by its registered
 * class name and reads the appearance it fills in.
 */
#include "SpringboardFixture.h"

#include "simhost/media/ArtworkViews.h"
#include "simhost/media/DashBoardAppearance.h"
#include "simhost/media/MediaControlsViews.h"
#include "simhost/media/NowPlayingObjects.h"
#include "simhost/media/TransportControls.h"
#include "simhost/springboard/SBDashBoardMainPageContentViewController.h"

#include "foundation/NSNumber.h"
#include "uikit/UIKitMessages.h"

using objc::Ref;
namespace mm = media::msg;

namespace {

class MediaHostTest : public SpringboardHost {
protected:
    // Null until something plays and null again after stop(), once a layout pass has run.
    UIView* controls() { return find(host().window(), "MPULockScreenMediaControlsView"); }
    UIView* artwork() { return find(host().window(), "MPUNowPlayingArtworkView"); }

    // A raw pointer that keeps nothing alive, so the tests ask again after each step instead of
    // holding on to one.
    NSDictionary* info() { return SBMediaController::sharedInstance()->nowPlayingInfo().get(); }
    // A null dictionary and a missing key both reach intOf as null and look alike in the result.
    // Where absence matters, the tests compare get() with nullptr instead.
    static int number(NSDictionary* dict, const char* key) { return foundation::intOf(dict ? dict->get(key) : nullptr); }

    // The controller is matched by its exact class name, so a subclass would not count. The tests
    // expect 2 while playing, 1 while paused and 0 after stop().
    long contentState() {
        for (const Ref<objc::Object>& controller : host().controllers())
            if (controller->isa()->name() == "SBDashBoardMainPageContentViewController")
                return ivar<long>(controller.get(), "_nowPlayingState");
        // ADD_FAILURE lets the function go on, so it can still return a value; -1 equals none of
        // the states the tests expect.
        ADD_FAILURE() << "no main page content controller";
        return -1;
    }

    // The row's buttons' tags, in order.
    static std::vector<long> buttonTags(UIView* transport) {
        std::vector<long> tags;
        for (const auto& view : transport->subviews()) tags.push_back(send(view.get(), sdk::tag));
        return tags;
    }
};

TEST_F(MediaHostTest, ControlsShowWithTheirPiecesWhilePlaying) {
    EXPECT_EQ(controls(), nullptr);
    host().play("Night Drive", "The Examples", std::nullopt);
    layout();
    UIView* view = controls();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(send(view, mm::style), media::kLockScreenStyle);
    // Each piece must be held in its ivar and also be a direct subview of the controls, with a
    // height once layout has run.
    for (const char* piece : {"_timeView", "_titlesView", "_transportControls", "_volumeView"}) {
        Ref<objc::Object> held = objc::object_getIvarObject(view, piece);
        ASSERT_TRUE(held) << piece;
        EXPECT_EQ(send(held, sdk::superview).get(), view) << piece;
        EXPECT_GT(send(held, sdk::frame).size.height, 0) << piece;
    }
    for (const char* interpolator :
         {"_topMarginLayoutInterpolator", "_bottomMarginLayoutInterpolator", "_horizontalMarginLayoutInterpolator"})
        EXPECT_TRUE(objc::object_getIvarObject(view, interpolator)) << interpolator;

    auto* transport = static_cast<UIView*>(objc::object_getIvarObject(view, "_transportControls").get());
    EXPECT_EQ(send(transport, sdk::nextResponder).get(), view);
    // The host's own row. Play/pause has tag 2; the tags for repeat (9) and shuffle (10) are
    // missing, which a later test relies on.
    EXPECT_EQ(buttonTags(transport), (std::vector<long>{1, 2, 3}));
    Ref<objc::Object> metadata = send(view, mm::nowPlayingMetadata);
    EXPECT_EQ(stringText(send(metadata, mm::title).get()), "Night Drive");
    Ref<NSDictionary> metadataInfo = send(metadata, mm::nowPlayingInfo);
    EXPECT_EQ(stringText(metadataInfo->get(media::kInfoArtist)), "The Examples");

    // The progress piece: its slider first, with the magnified thumb, then two labels.
    auto* time = static_cast<UIView*>(objc::object_getIvarObject(view, "_timeView").get());
    // Fatal on a wrong count, because the next line indexes the first subview.
    ASSERT_EQ(time->subviews().size(), 3u);
    EXPECT_TRUE(objc::object_getIvarObject(time->subviews()[0].get(), "_magnifiedThumbView"));
    EXPECT_EQ(send(artwork(), sdk::nextResponder)->isa()->name(), "SBDashBoardMediaArtworkView");
    EXPECT_EQ(contentState(), 2);
}

TEST_F(MediaHostTest, PlaybackStatesAndNowPlayingInformation) {
    host().play("Song", "Artist", std::nullopt);
    ASSERT_TRUE(info());
    EXPECT_TRUE(send(SBMediaController::sharedInstance(), mm::isPlaying));
    // Modes appear once something sets them.
    EXPECT_EQ(info()->get(media::kInfoRepeatMode), nullptr);
    EXPECT_EQ(info()->get(media::kInfoShuffleMode), nullptr);
    host().setRepeatMode(3);
    host().setShuffleMode(1);
    EXPECT_EQ(number(info(), media::kInfoRepeatMode), 3);
    EXPECT_EQ(number(info(), media::kInfoShuffleMode), 1);

    // Ten seconds of host time pass while playing, so the elapsed time stored at the pause is 10
    // and the rate drops to 0.
    host().advance(10);
    host().pause();
    EXPECT_EQ(contentState(), 1);
    EXPECT_FALSE(send(SBMediaController::sharedInstance(), mm::isPlaying));
    EXPECT_NEAR(foundation::doubleOf(info()->get(media::kInfoElapsedTime)), 10, 1e-6);
    EXPECT_EQ(number(info(), media::kInfoPlaybackRate), 0);
    EXPECT_NE(controls(), nullptr);  // paused items keep their controls

    host().resume();
    EXPECT_EQ(contentState(), 2);
    EXPECT_EQ(number(info(), media::kInfoRepeatMode), 3);  // modes survive pause and resume

    // Stopping drops the whole dictionary, not just its entries, and with it the modes set above.
    host().stop();
    EXPECT_EQ(info(), nullptr);
    EXPECT_EQ(contentState(), 0);
    layout();
    EXPECT_EQ(controls(), nullptr);
}

TEST_F(MediaHostTest, ArtworkOrPlaceholder) {
    host().play("Song", "Artist", std::nullopt);
    Ref<objc::Object> imageView = objc::object_getIvarObject(artwork(), "_artworkImageView");
    Ref<objc::Object> placeholder = objc::object_getIvarObject(artwork(), "_placeholderImage");
    ASSERT_TRUE(placeholder);
    // The image view shows the very same placeholder object, yet artworkImage stays empty: a
    // placeholder is not reported as artwork.
    EXPECT_EQ(send(imageView, sdk::image).get(), placeholder.get());
    EXPECT_FALSE(send(artwork(), mm::artworkImage));
    EXPECT_TRUE(send(artwork(), mm::isActivated));
    host().pause();
    EXPECT_FALSE(send(artwork(), mm::isActivated));
}

TEST_F(MediaHostTest, TapsStepThroughRepeatAndToggleShuffle) {
    host().play("Song", "Artist", std::nullopt);
    auto* transport =
        static_cast<MPUTransportControlsView*>(objc::object_getIvarObject(controls(), "_transportControls").get());
    // The host's own row has no shuffle or repeat: a tap finds nothing to press.
    host().tap(simhost::TransportButton::Repeat);
    EXPECT_EQ(info()->get(media::kInfoRepeatMode), nullptr);

    // A row that offers them, as a library may ask for.
    auto control = [](long type, long group) {
        return send(send(MPUTransportControl::staticClass(), objc::msg::alloc), mm::initWithTypeGroup, type, group);
    };
    // The buttons follow the order of this array, not the groups' or tags' numeric order: shuffle
    // 10, play/pause 2, repeat 9.
    send(transport, mm::setAvailableTransportControls,
         NSArray::with({control(media::kTransportShuffle, 1), control(media::kTransportPlayPause, 2),
                        control(media::kTransportRepeat, 3)})
             .get());
    EXPECT_EQ(buttonTags(transport), (std::vector<long>{10, 2, 9}));
    std::vector<int> repeats;
    // Starting with no mode set, five taps give 1, 2, 3 and then 1, 2 again. The fourth shows that
    // the cycle wraps to 1 and does not pass through 0.
    for (int i = 0; i < 5; ++i) {
        host().tap(simhost::TransportButton::Repeat);
        repeats.push_back(number(info(), media::kInfoRepeatMode));
    }
    EXPECT_EQ(repeats, (std::vector<int>{1, 2, 3, 1, 2}));
    // Shuffle has two values only, so the second tap is back at 0, with the entry still in the
    // dictionary.
    host().tap(simhost::TransportButton::Shuffle);
    EXPECT_EQ(number(info(), media::kInfoShuffleMode), 1);
    host().tap(simhost::TransportButton::Shuffle);
    EXPECT_EQ(number(info(), media::kInfoShuffleMode), 0);
}

TEST_F(MediaHostTest, NowPlayingControllerHidesTheDateSubtitle) {
    Ref<SBDashBoardAppearance> appearance = objc::make<SBDashBoardAppearance>();
    objc::Class* cls = objc::objc_getClass("SBDashBoardNowPlayingViewController");
    ASSERT_NE(cls, nullptr);
    Ref<objc::Object> controller = objc::allocInit(cls);
    // The controller answers by adding its component to the appearance passed in, so the result is
    // read from there and not from a return value.
    send(controller, mm::aggregateAppearance, appearance.get());
    Ref<NSArray> components = send(appearance, mm::components);
    ASSERT_EQ(components->count(), 1u);
    auto* component = dynamic_cast<SBDashBoardComponent*>(components->at(0));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->identifier(), "dateViewSubtitle");
    EXPECT_TRUE(component->hidden());
}

} // namespace
