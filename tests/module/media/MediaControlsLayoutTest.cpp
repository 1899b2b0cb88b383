#include "MediaFixture.h"

#include "foundation/NSArray.h"

#include <cmath>

namespace {

using namespace objc;

const Message<CGRect(CGRect)> rectForItem{"qvl_rectForItemInScreenBoundsWithBaseFrame:"};
const Message<CGRect(CGSize)> rectForMediaView{"qvl_rectForMediaViewWithContainer:"};
const Message<bool()> isTrackActionsButtonVisible{"isTrackActionsButtonVisible"};

void expectRect(CGRect actual, CGRect expected, const std::string& what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

class MediaLayout : public MediaTest {
protected:
    void loadAndPlay() {
        load();
        host->play("Evening Light", "The Harbour Lines", std::nullopt);
        host->advance(1);
        ASSERT_NE(mediaControls(), nullptr);
    }
    // Writes the notifications-listed flag and announces it, as the
    // notification list does.
    void setNotificationsListed(bool listed) {
        setRuntimeFlag("kQVLHasNotifications", listed);
        NSNotificationCenter::defaultCenter()->post(NSString::from("kQVLHasNotificationsChanged").get());
    }
};

TEST_F(MediaLayout, TheViewCoversTheScreenAtFullOpacityWhateverIsAskedEnabledOrNot) {
    host->boot().screenWidth = 320;
    host->boot().screenHeight = 568;
    loadAndPlay();
    for (bool enabled : {true, false}) {
        set("kQVLEnabled", enabled);
        send(mediaControls(), sdk::setFrame, CGRectMake(10, 20, 30, 40));
        send(mediaControls(), sdk::setAlpha, 0.0);
        expectRect(send(mediaControls(), sdk::frame), CGRectMake(0, 0, 320, 568), "enabled " + std::to_string(enabled));
        EXPECT_EQ(send(mediaControls(), sdk::alpha), 1.0) << "enabled " << enabled;
    }
}

TEST_F(MediaLayout, SetUpShowsTheTrackActionsAndDropsTheHostsMargins) {
    loadAndPlay();
    EXPECT_TRUE(send(mediaControls(), isTrackActionsButtonVisible));
    for (const char* ivar : {"_topMarginLayoutInterpolator", "_bottomMarginLayoutInterpolator", "_horizontalMarginLayoutInterpolator"})
        EXPECT_EQ(object_getIvarObject(mediaControls(), ivar), nullptr) << ivar;
}

TEST_F(MediaLayout, ItemFramesPlaceThePieceInTheSpaceTheScreenLeaves) {
    loadAndPlay();
    // 375 x 667 points.
    const struct {
        CGRect base, expected;
    } cases[] = {
        {{{0.5, 1}, {0.8, 47.5}}, {{37.5, 619.5}, {300, 47.5}}},
        {{{0.3, 0.2}, {1, 37.5}}, {{0, 125.9}, {375, 37.5}}},  // full width: x is 0 whatever the fraction
        {{{0.9, 0.5}, {1, 65.75}}, {{0, 300.625}, {375, 65.75}}},
        {{{0, 0}, {0.5, 65.75}}, {{0, 0}, {187.5, 65.75}}},
        {{{1.5, -0.1}, {0.4, 38.75}}, {{337.5, -62.825}, {150, 38.75}}},  // not clamped
    };
    for (const auto& c : cases)
        expectRect(send(mediaControls(), rectForItem, c.base), c.expected,
                   "base x " + std::to_string(c.base.origin.x) + " y " + std::to_string(c.base.origin.y));
}

TEST_F(MediaLayout, TheMediaViewRectScalesBothSidesByTheContainersWidth) {
    loadAndPlay();
    set("kQVLMediaControlsScaleX", 0.8);
    set("kQVLMediaControlsScaleY", 0.5);
    set("kQVLMediaControlsOriginX", 0.5);
    set("kQVLMediaControlsOriginY", 0.25);
    set("kQVLMediaControlsScaleXWithNotifications", 1.0);
    set("kQVLMediaControlsScaleYWithNotifications", 0.25);
    set("kQVLMediaControlsOriginXWithNotifications", 0.0);
    set("kQVLMediaControlsOriginYWithNotifications", 1.0);
    expectRect(send(mediaControls(), rectForMediaView, CGSize{400, 800}), CGRectMake(40, 150, 320, 200), "plain");
    setNotificationsListed(true);
    expectRect(send(mediaControls(), rectForMediaView, CGSize{400, 800}), CGRectMake(0, 700, 400, 100), "with notifications");
}

TEST_F(MediaLayout, ListedNotificationsSelectTheirOwnPlacementAndScale) {
    loadAndPlay();
    set("kQVLMediaControlsTransformScale", 1.0);
    set("kQVLMediaControlsTransformScaleWithNotifications", 0.5);
    set("kQVLMediaControlsTransportOriginX", 0.5);
    set("kQVLMediaControlsTransportOriginY", 0.5);
    set("kQVLMediaControlsTransportScaleX", 0.6);
    set("kQVLMediaControlsWithNotificationsTransportOriginX", 0.0);
    set("kQVLMediaControlsWithNotificationsTransportOriginY", 1.0);
    set("kQVLMediaControlsWithNotificationsTransportScaleX", 0.4);
    const struct {
        bool listed;
        double scale;
        CGRect frame;
    } cases[] = {
        {true, 0.5, {{0, 619.5}, {150, 47.5}}},
        {false, 1.0, {{75, 309.75}, {225, 47.5}}},
    };
    for (const auto& c : cases) {
        setNotificationsListed(c.listed);
        UIView* transport = piece("_transportControls");
        CGAffineTransform transform = send(transport, sdk::transform);
        EXPECT_EQ(transform, CGAffineTransformMakeScale(c.scale, c.scale)) << "listed " << c.listed;
        expectRect(send(transport, sdk::frame), c.frame, "listed " + std::to_string(c.listed));
        // Every piece takes the same scale.
        CGAffineTransform volume = send(piece("_volumeView"), sdk::transform);
        EXPECT_EQ(volume, transform);
    }
}

TEST_F(MediaLayout, WhileDisabledLayoutLeavesThePiecesAsTheyAre) {
    loadAndPlay();
    set("kQVLEnabled", false);
    UIView* titles = piece("_titlesView");
    send(titles, sdk::setFrame, CGRectMake(1, 2, 3, 4));
    send(mediaControls(), sdk::layoutSubviews);
    expectRect(send(titles, sdk::frame), CGRectMake(1, 2, 3, 4), "disabled");
    set("kQVLEnabled", true);
    CGRect laidOut = send(titles, sdk::frame);
    EXPECT_EQ(laidOut.size.height, 65.75);
}

TEST_F(MediaLayout, TheVolumePieceGoesAndComesBackWithItsSetting) {
    loadAndPlay();
    Ref<UIView> controls(mediaControls());
    Ref<UIView> volume(piece("_volumeView"));
    ASSERT_NE(volume, nullptr);
    set("kQVLRemoveVolumeSlider", true);
    EXPECT_EQ(send(volume, sdk::superview), nullptr);
    set("kQVLRemoveVolumeSlider", false);
    EXPECT_EQ(send(volume, sdk::superview), controls);
    EXPECT_EQ(controls->subviews().back(), volume);  // on top of the others
    EXPECT_EQ(send(volume, sdk::frame).size.height, 38.75);

    // Attached again with the setting on, the controls leave it out at once.
    set("kQVLRemoveVolumeSlider", true);
    send(controls, sdk::addSubview, volume.get());
    send(controls, sdk::removeFromSuperview);
    Ref<UIView> holder = UIView::create(CGRectMake(0, 0, 375, 667));
    send(holder, sdk::addSubview, controls.get());
    EXPECT_EQ(send(volume, sdk::superview), nullptr);
}

} // namespace
