// The published artwork as the lock screen's blurred, tinted, panning
// background: where it goes, when it is made again, when it stops, when it
// goes, and what its pixels are.

#include "ArtworkFixture.h"

#include "foundation/NSNumber.h"
#include "objc/Class.h"
#include "substrate/Hook.h"
#include "uikit/UIColor.h"

#include <cmath>

namespace {

using namespace objc;
using namespace artwork_test;

// Every blur of the process is counted, whoever asks for it.
const Message<Ref<UIImage>(UIColor*, double, double, double, double)> blurredImageWithTint{
    "blurredImageWithTint:blurRadius:blurSaturation:blurBrightness:blurContrast:"};
// Filled by MSHookMessageEx in loadCounting() with the implementation that was there before;
// countingBlur calls through it, so a counted blur still gives its real picture. It must not be
// called before that hook is in place.
substrate::Slot<Ref<UIImage>(UIColor*, double, double, double, double)> originalBlur;
int blurs = 0;
Ref<UIImage> countingBlur(id self, SEL cmd, UIColor* tint, double radius, double saturation, double brightness,
                          double contrast) {
    ++blurs;
    return originalBlur(self, cmd, tint, radius, saturation, brightness, contrast);
}

Ref<NSData> jpegOf(UIImage* image) { return UIImageJPEGRepresentation(image, 0.9); }

// Takes a plain Object rather than NSData, so a test can also publish something of the wrong class
// under the artwork key.
Ref<NSDictionary> artworkInfo(Object* data) { return NSDictionary::with({{"kQVLMediaArtwork", Ref<Object>(data)}}); }

Ref<NSDictionary> screenInfo(bool off) { return NSDictionary::with({{"kQVLScreenOff", NSNumber::withBool(off)}}); }

// The pan is told from other animations by being a "basic" record that repeats; transitions and
// one-off moves are passed over. The pointer leads into the layer's own records, so a value that
// must outlive the next step has to be copied out first. Null for a null view or when nothing
// pans.
const uikit::AnimationRecord* panOf(UIView* view) {
    if (!view) return nullptr;
    for (const auto& record : send(view, sdk::layer)->animationRecords())
        if (record.kind == "basic" && record.repeats()) return &record;
    return nullptr;
}

// The layer already holds the end frame once the animation is added, so where the pan starts can
// be read only from the record. A pan recorded without a "frame" start value throws here and fails
// the test.
CGRect panStart(const uikit::AnimationRecord& pan) { return std::get<CGRect>(pan.fromValues.at("frame")); }

class ArtworkBackground : public ArtworkTest {
protected:
    // The counting hook goes in after the module has loaded and the count is zeroed last, so a
    // blur made while loading is not counted and tests can compare with exact numbers.
    void loadCounting(const Settings& settings) {
        loadEnabled(settings);
        substrate::MSHookMessageEx(UIImage::staticClass(), blurredImageWithTint, &countingBlur, &originalBlur);
        blurs = 0;
    }
    // Posts the notification by hand, going round the artwork view: the view keeps whatever
    // artwork it had, and only the listeners see this image.
    void publish(UIImage* image) { post("kQVLMediaArtworkChanged", artworkInfo(jpegOf(image).get()).get()); }
    // What the artwork view would publish again: the same bytes.
    void republish() {
        // Reads the image back from the artwork view and encodes it at 0.5, where publish() uses
        // 0.9. The two helpers are therefore not interchangeable when a test depends on the
        // artwork being recognised as the same.
        Ref<UIImage> current = send(artworkView(), artworkImage);
        post("kQVLMediaArtworkChanged", artworkInfo(UIImageJPEGRepresentation(current.get(), 0.5).get()).get());
    }
    // The index of the background among its superview's subviews.
    long indexInSuperview(UIView* view) {
        // Siblings are compared by identity, and a lower index lies further back. The result is -1
        // when the view is not in the list.
        Ref<NSArray> siblings = send(send(view, sdk::superview), sdk::subviews);
        for (NSUInteger i = 0; i < siblings->count(); ++i)
            if (siblings->at(i) == view) return static_cast<long>(i);
        return -1;
    }
};

TEST_F(ArtworkBackground, TheArtworkAtTheScreenHeightPansInTheContentContainer) {
    // The screen has to be described before the load, because the host lays out its views from
    // these values while booting.
    host->boot().screenWidth = 414;
    host->boot().screenHeight = 736;
    host->boot().screenScale = 3;
    loadCounting({{"kQVLArtworkBlurPanningSpeed", 12.0}});
    play(solidImage(600, 400, 30, 160, 90).get());
    Ref<UIImageView> view = background();
    ASSERT_TRUE(view);
    Ref<NSArray> dashboardSubviews = send(dashboard(), sdk::subviews);
    // The dashboard's third subview is the content container; the background sits inside it at
    // index 1, with one sibling behind it.
    EXPECT_EQ(send(view, sdk::superview).get(), dashboardSubviews->at(2));
    EXPECT_EQ(indexInSuperview(view.get()), 1);
    EXPECT_EQ(blurs, 1);

    // Scaled to the screen height in points, one pixel per point.
    Ref<UIImage> image = send(view, sdk::image);
    ASSERT_TRUE(image);
    // The screen scale is 3, yet the picture is made at scale 1: a blurred image needs no finer
    // pixels, and the counts below equal points.
    EXPECT_EQ(image->scale(), 1.0);
    EXPECT_EQ(image->cgImage()->width(), 1104);  // 600 x 400, times 736 / 400
    EXPECT_EQ(image->cgImage()->height(), 736);
    auto base = dynamic_ref_cast<UIImage>(send(dashboard(), qvl_artworkBaseImage));
    ASSERT_TRUE(base);
    // The base image stays the artwork as published, 600 wide and not 1104, so a new background
    // can be made from it at full quality.
    EXPECT_EQ(base->cgImage()->width(), 600);

    // It swings between the enlarged frame at the top left and its right
    // edge at the screen's, back and forth, for good.
    const uikit::AnimationRecord* pan = panOf(view.get());
    ASSERT_TRUE(pan);
    EXPECT_TRUE(pan->autoreverses());
    EXPECT_DOUBLE_EQ(pan->duration, 12);
    // The image is 1104 x 736 points; the frame is moved out by 20 at the left and top and is 40
    // taller, which gives (-20, -20, 1104, 776).
    EXPECT_EQ(panStart(*pan), CGRectMake(-20, -20, 1104, 776));
    // The view's own frame is the far end of the swing: x = 414 - 1104 = -690 puts its right edge
    // on the screen's right edge.
    EXPECT_EQ(send(view, sdk::frame), CGRectMake(414 - 1104, 0, 1104, 776));
}

TEST_F(ArtworkBackground, TheSameArtworkPublishedAgainIsNotBlurredAgainUntilTheBackgroundWentAway) {
    loadCounting({{"kQVLArtworkBlurTransitionLength", 0.75}});
    Ref<UIImage> dusk = solidImage(100, 100, 200, 90, 40);
    play(dusk.get());
    ASSERT_TRUE(background());
    EXPECT_EQ(blurs, 1);
    Ref<UIImage> shown = send(background(), sdk::image);
    const uikit::AnimationRecord* pan = panOf(background().get());
    ASSERT_TRUE(pan);
    // The start time is copied because the record itself may be gone after the screen has been
    // off.
    double panStarted = pan->startTime;

    // Republished by a resume, an activation and a screen wake.
    host->pause();
    host->advance(1);
    host->resume();
    host->advance(1);
    send(artworkView(), setActivated, true);
    host->screenOff();
    host->screenOn();
    host->advance(1);
    EXPECT_EQ(blurs, 1);
    EXPECT_EQ(send(background(), sdk::image), shown);
    host->advance(5);
    republish();
    ASSERT_TRUE(panOf(background().get()));
    // At least eight seconds have passed since the first pan began, so one restarted by the last
    // republish would start well after panStarted + 3.
    EXPECT_EQ(panOf(background().get())->startTime, panStarted + 3) << "the pan restarted at the screen wake only";

    // Gone, and back with the same artwork.
    post("kQVLNowPlayingAppCrashed");
    EXPECT_FALSE(background());
    // The crash removes the view but leaves the base image. The next republish must therefore blur
    // again although the artwork is unchanged: a matching artwork is no reason to skip the work
    // once the view is gone.
    EXPECT_TRUE(send(dashboard(), qvl_artworkBaseImage));
    republish();
    ASSERT_TRUE(background());
    EXPECT_EQ(blurs, 2);

    // Another artwork dissolves in.
    publish(solidImage(100, 100, 20, 90, 200).get());
    EXPECT_EQ(blurs, 3);
    // The loop runs to the end without a break, so it finds the latest transition, the one this
    // publish caused.
    const uikit::AnimationRecord* dissolve = nullptr;
    for (const auto& record : send(background(), sdk::layer)->animationRecords())
        if (record.kind == "transition") dissolve = &record;
    ASSERT_TRUE(dissolve);
    EXPECT_EQ(dissolve->options, static_cast<unsigned long>(UIViewAnimationOptionTransitionCrossDissolve |
                                                            UIViewAnimationOptionBeginFromCurrentState));
    EXPECT_DOUBLE_EQ(dissolve->duration, 0.75);
}

// A JPEG whose header declares 30000 x 30000 pixels.
Ref<NSData> enormousJpegHeader() {
    // Starts from a real 8 x 8 JPEG so that all but the declared size is valid. FF C0 opens the
    // baseline frame header; after two length bytes and one precision byte come the height (i + 5,
    // i + 6) and the width (i + 7, i + 8), high byte first. 0x7530 is 30000. The loop bound keeps
    // i + 8 inside the data.
    std::vector<uint8_t> bytes = jpegOf(solidImage(8, 8, 1, 2, 3).get())->bytes();
    for (size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = bytes[i + 7] = 0x75;
            bytes[i + 6] = bytes[i + 8] = 0x30;
            break;
        }
    return NSData::with(std::move(bytes));
}

TEST_F(ArtworkBackground, ArtworkDataThatGivesNoImageTakesTheBackgroundAway) {
    loadCounting({});
    Ref<UIImage> artwork = solidImage(64, 64, 200, 90, 40);
    // Half of these bytes make the "truncated" case: a genuine header with the rest of the picture
    // cut off.
    std::vector<uint8_t> jpeg = jpegOf(artwork.get())->bytes();
    struct Case {
        const char* name;
        Ref<NSDictionary> userInfo;
    };
    const Case cases[] = {
        {"no user info", nullptr},
        {"no artwork entry", NSDictionary::with({{"kQVLIsArtworkFallBack", NSNumber::withBool(true)}})},
        {"zero bytes", artworkInfo(NSData::with({}).get())},
        {"truncated", artworkInfo(NSData::with(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)).get())},
        {"30000 x 30000 header", artworkInfo(enormousJpegHeader().get())},
        {"not an image", artworkInfo(NSData::with({'G', 'I', 'F', '8', '9', 'a', 0, 0}).get())},
        {"a string, not data", artworkInfo(NSString::from("artwork").get())},
    };
    for (const Case& c : cases) {
        // The previous case took the background away, so each one first makes it anew. The
        // assertion after it keeps a case from passing merely because there was nothing to remove.
        publish(artwork.get());
        ASSERT_TRUE(background()) << c.name;
        post("kQVLMediaArtworkChanged", c.userInfo.get());
        EXPECT_FALSE(background()) << c.name;
    }
}

// 100 x 1 at the screen height would be 66,700 points wide, more than a
// bitmap may be: the background stays, empty, and still pans.
TEST_F(ArtworkBackground, AnArtworkThatCannotBeScaledLeavesAnEmptyBackground) {
    loadCounting({});
    // Sent straight to the dashboard, without the notification and its JPEG decoding, so that
    // scaling is the step that fails.
    send(dashboard(), qvl_artworkDidChange, solidImage(100, 1, 200, 90, 40).get());
    ASSERT_TRUE(background());
    EXPECT_FALSE(send(background(), sdk::image));
    EXPECT_EQ(blurs, 0);
    EXPECT_TRUE(panOf(background().get()));
}

TEST_F(ArtworkBackground, TheScreenGoingOffStillsThePanAndComingOnWithMediaRestartsIt) {
    loadCounting({{"kQVLArtworkBlurPanningSpeed", 30.0}});
    play(solidImage(100, 100, 200, 90, 40).get());
    Ref<UIImageView> view = background();
    Ref<UIImage> image = send(view, sdk::image);
    host->screenOff();
    EXPECT_EQ(background(), view);
    EXPECT_EQ(send(view, sdk::image), image);
    EXPECT_FALSE(panOf(view.get()));
    // Not just the pan: no animation of any kind is left on the layer while the screen is off.
    EXPECT_TRUE(send(view, sdk::layer)->animationRecords().empty());

    host->screenOn();
    EXPECT_EQ(background(), view);
    const uikit::AnimationRecord* pan = panOf(view.get());
    ASSERT_TRUE(pan);
    // 100 x 100 at a screen height of 667 is 667 x 667, and 40 more in height gives 707. Enlarging
    // the already enlarged frame again would give 747.
    EXPECT_EQ(panStart(*pan), CGRectMake(-20, -20, 667, 707)) << "from the enlarged frame, not enlarged twice";
    EXPECT_EQ(blurs, 1);

    // On without the media controls: it goes.
    host->screenOff();
    // The flag is lowered before the post because the background decides by it, when the screen
    // comes on, whether to pan again or to go.
    setRuntimeFlag("kQVLIsShowingMediaControls", false);
    post("kQVLScreenOffChanged", screenInfo(false).get());
    EXPECT_FALSE(background());
}

TEST_F(ArtworkBackground, WithPanningOffTheEnlargedImageStaysCentred) {
    loadCounting({{"kQVLArtworkAnimationDisabled", true}});
    play(solidImage(100, 100, 200, 90, 40).get());
    Ref<UIImageView> view = background();
    ASSERT_TRUE(view);
    EXPECT_FALSE(panOf(view.get()));
    EXPECT_EQ(send(view, sdk::center), send(dashboard(), sdk::center));
    // The size is the same 667 x 707 as with panning; without the pan the view is centred on the
    // dashboard instead of starting at the top left.
    EXPECT_EQ(send(view, sdk::bounds).size, CGSizeMake(667, 707));
    host->advance(10);
    EXPECT_EQ(send(view, sdk::center), send(dashboard(), sdk::center));
}

TEST_F(ArtworkBackground, TheDateViewIsNeverVibrant) {
    loadEnabled({});
    EXPECT_EQ(object_getIvar<bool>(dashboard().get(), "_dateViewIsVibrant"), false) << "the host asked at presentation";
    for (bool enabled : {true, false}) {
        set("kQVLEnabled", enabled);
        // The instance variable is forced to true first, so finding false afterwards shows that
        // the setter wrote it and did not just leave it alone.
        object_setIvar(dashboard().get(), "_dateViewIsVibrant", true);
        send(dashboard(), setDateViewIsVibrant, true);
        EXPECT_EQ(object_getIvar<bool>(dashboard().get(), "_dateViewIsVibrant"), false) << enabled;
    }
}

TEST_F(ArtworkBackground, WithTheMasterSwitchOffEveryNotificationTakesTheBackgroundAway) {
    loadCounting({});
    Ref<UIImage> artwork = solidImage(64, 64, 200, 90, 40);
    // With media showing, a screen coming on would normally keep the background. Raising the flag
    // makes sure that its removal in that case is due to the master switch.
    setRuntimeFlag("kQVLIsShowingMediaControls", true);
    struct Case {
        const char* name;
        Ref<NSDictionary> userInfo;
    };
    const Case cases[] = {
        {"kQVLMediaArtworkChanged", artworkInfo(jpegOf(artwork.get()).get())},
        {"kQVLScreenOffChanged", screenInfo(true)},
        {"kQVLScreenOffChanged", screenInfo(false)},
        {"kQVLNowPlayingAppCrashed", nullptr},
        {"kQVLMediaDidHide", nullptr},
    };
    for (const Case& c : cases) {
        set("kQVLEnabled", true);
        // Published while the module is enabled, so that there is a background for the
        // notification to remove once the switch is off.
        publish(artwork.get());
        ASSERT_TRUE(background()) << c.name;
        set("kQVLEnabled", false);
        post(c.name, c.userInfo.get());
        EXPECT_FALSE(background()) << c.name;
    }
}

TEST_F(ArtworkBackground, WithTheFeatureOffNothingIsActedOn) {
    loadCounting({});
    publish(solidImage(64, 64, 200, 90, 40).get());
    Ref<UIImageView> shown = background();
    ASSERT_TRUE(shown);
    set("kQVLArtworkBlurEnabled", false);
    // With the feature on, this post would remove the background and the publish after it would
    // blur a new one. Unlike the master switch, the feature switch leaves what is already shown in
    // place.
    post("kQVLNowPlayingAppCrashed");
    publish(solidImage(64, 64, 20, 90, 200).get());
    EXPECT_EQ(background(), shown);
    EXPECT_EQ(blurs, 1);
}

TEST_F(ArtworkBackground, ADashboardWithoutContentContainerGetsNoBackground) {
    loadEnabled({});
    // A dashboard view built by hand, apart from the one the host shows, so that taking it to
    // pieces leaves the lock screen whole.
    Ref<UIView> bare = send(send(objc_getClass("SBDashBoardView"), objc::msg::alloc), sdk::initWithFrame, CGRectMake(0, 0, 375, 667));
    // The content container and everything above it go.
    while (send(bare, sdk::subviews)->count() > 2)
        send(dynamic_cast<UIView*>(send(bare, sdk::subviews)->at(2)), sdk::removeFromSuperview);
    // The log is recorded from this call on, so it has to come before the message that is expected
    // to write the line.
    captureLog();
    send(bare, qvl_artworkDidChange, solidImage(64, 64, 200, 90, 40).get());
    EXPECT_FALSE(send(bare, qvl_artworkImageView));
    EXPECT_EQ(send(bare, sdk::subviews)->count(), 2u);
    EXPECT_TRUE(logged("the dashboard view has no content container")) << "the log line the background promises";
}

// The straight sRGB byte of a linear value.
int srgbByte(double linear) {
    double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(encoded * 255));
}

// A red artwork dodged over a half-transparent blue: red keeps what the
// tint does not cover, blue gets the tint (premultiplied colour dodge,
// source the picture, backdrop the tint): (0.5, 0, 0.5) linear, opaque in
// the middle. A green artwork with its own colour as the tint stays green.
// At the corners the blurred picture is about a quarter covered, so the
// alpha falls to about 0.25 + 0.5 x 0.75.
TEST_F(ArtworkBackground, ThePixelsAreTheColourDodgeOfTheBlurredArtworkOverTheTintAndFadeAtTheEdges) {
    // Saturation 1, brightness 0 and contrast 1 leave a flat colour as it is, so the expected
    // pixels depend on the blur's edges and the tint alone.
    loadEnabled({{"kQVLArtworkBlurTintColor", "#0000FF:0.5"},
              {"kQVLArtworkBlurDominantSaturation", 0.5},
              {"kQVLArtworkBlurRadius", 8.0},
              {"kQVLArtworkBlurSaturation", 1.0},
              {"kQVLArtworkBlurBrightness", 0.0},
              {"kQVLArtworkBlurContrast", 1.0}});
    struct Case {
        const char* name;
        bool dominant;
        Ref<UIImage> artwork;
        CGImage::Pixel middle;
    };
    const int half = srgbByte(0.5);
    const Case cases[] = {
        {"red under a blue tint", false, solidImage(300, 300, 255, 0, 0), {static_cast<uint8_t>(half), 0, static_cast<uint8_t>(half), 255}},
        {"green under its own colour", true, solidImage(300, 300, 0, 255, 0), {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        set("kQVLArtworkBlurUseDominantColor", c.dominant);
        // The colour setting is changed before the artwork is sent, because the tint is worked
        // into the pixels when the picture is made.
        send(dashboard(), qvl_artworkDidChange, c.artwork.get());
        Ref<UIImage> image = send(background(), sdk::image);
        ASSERT_TRUE(image) << c.name;
        const CGImage& bitmap = *image->cgImage();
        ASSERT_EQ(bitmap.width(), 667) << c.name;
        // The 300 x 300 artwork becomes 667 x 667, so (333, 333) is its exact centre, far enough
        // from the edges for a blur of radius 8 not to thin it.
        CGImage::Pixel middle = bitmap.pixel(333, 333);
        EXPECT_NEAR(middle.red, c.middle.red, 1) << c.name;
        EXPECT_NEAR(middle.green, c.middle.green, 1) << c.name;
        EXPECT_NEAR(middle.blue, c.middle.blue, 1) << c.name;
        EXPECT_EQ(middle.alpha, 255) << c.name;
        for (auto [x, y] : {std::pair{0, 0}, {666, 0}, {0, 666}, {666, 666}}) {
            CGImage::Pixel corner = bitmap.pixel(x, y);
            // 0.625 x 255 is about 159; the tolerance of 12 allows for a blur that does not cover
            // exactly a quarter.
            EXPECT_NEAR(corner.alpha, 0.625 * 255, 12) << c.name << " at " << x << "," << y;
        }
        // Halfway along an edge, about half covered.
        EXPECT_NEAR(bitmap.pixel(333, 0).alpha, 0.75 * 255, 12) << c.name;
        post("kQVLMediaDidHide");
    }
}

} // namespace
