/*
 * Writes settings, builds a notification, collapsed or expanded, and reads back the colours,
 * labels, insets and subviews that result. Settings come first and the view second: makeBanner
 * lays a banner out once, and a later change reaches it through another layout pass or after it
 * was sent willMoveToSuperview. Most banners come straight from makeBanner; the master switch test
 * has the host post and expand a notification instead. An icon's colour is remembered by title, so
 * a title reused with another icon still yields the first colour, and a test that needs a fresh
 * sample needs a fresh title.
 */
#include "StylingFixture.h"

namespace {

using namespace styling_test;

class NotificationCell : public StylingTest {};

// The host's own colours, for comparison.
const Rgba kHostHeaderStrip{1, 1, 1, 0.5};
// These differ from the module's uncoloured defaults, white at 0.35 for the strip and 0.95 grey at
// 0.2 for the body, so an exact match shows that the module left the overlay alone.
const Rgba kHostBodyOverlay{1, 1, 1, 0.7};

// The strip and the body get different alphas, 0.5 and 0.25, so that a surface painted with the
// other one's setting fails here.
TEST_F(NotificationCell, BannersTakeTheirIconsColourAndTheSameTitleSharesTheFirstSample) {
    set("kQVLCellHeadersColored", true);
    set("kQVLCellHeadersAlpha", 0.5);
    set("kQVLCellBackgroundColored", true);
    set("kQVLCellBackgroundAlpha", 0.25);
    Ref<Object> first = makeBanner("Maps", solidImage(20, 20, 255, 0, 0).get());
    // Has to come after the red banner: the first icon seen under "Maps" decides the colour for
    // that title. Made the other way round, both banners would be blue.
    Ref<Object> second = makeBanner("Maps", solidImage(20, 20, 0, 0, 255).get());
    Ref<Object> other = makeBanner("Notes", solidImage(20, 20, 0, 255, 0).get());

    EXPECT_EQ(headerStrip(first.get()), (Rgba{1, 0, 0, 0.5}));
    EXPECT_EQ(bodyOverlay(first.get()), (Rgba{1, 0, 0, 0.25}));
    EXPECT_EQ(headerStrip(second.get()), (Rgba{1, 0, 0, 0.5}));  // the blue icon is never sampled
    EXPECT_EQ(bodyOverlay(second.get()), (Rgba{1, 0, 0, 0.25}));
    EXPECT_EQ(headerStrip(other.get()), (Rgba{0, 1, 0, 0.5}));
    // The tint a banner reports carries the body's alpha of 0.25, not the header's 0.5, and for
    // this banner it is the remembered red as well.
    EXPECT_EQ(rgbaOf(send(second, Message<Ref<Object>()>{"activeTint"})), (Rgba{1, 0, 0, 0.25}));
}

// Red is cached under "Clock" and the icons in the table are blue, so each answer tells its
// source: red came from the cache, blue from sampling the icon, null from neither.
TEST_F(NotificationCell, TheCachedColourAnswersForAnyIconAndTooSmallAnUncachedOneGivesNone) {
    // The test keeps no reference to this banner. The later "Clock" banners are separate objects
    // and still answer red, so the colour is shared between banners.
    makeBanner("Clock", solidImage(20, 20, 255, 0, 0).get());  // "Clock" is cached from here on
    // The cases close in on the size limit. A side of 3 in either direction is too small and 4 x 4
    // is enough. The limit counts points, not pixels: 8 x 8 pixels at scale 4 are 8 / 4 = 2 points
    // a side and give no colour, although 4 x 4 at the default scale does.
    struct Case {
        const char* what;
        Ref<UIImage> icon;
        bool sampledUncached;  // under a title with nothing cached yet
    } cases[] = {
        {"1 x 1", solidImage(1, 1, 0, 0, 255), false},
        {"3 x 3", solidImage(3, 3, 0, 0, 255), false},
        {"3 pixels wide", solidImage(3, 40, 0, 0, 255), false},
        {"3 pixels high", solidImage(40, 3, 0, 0, 255), false},
        {"8 x 8 pixels at scale 4, 2 x 2 points", solidImage(8, 8, 0, 0, 255, 4), false},
        {"4 x 4", solidImage(4, 4, 0, 0, 255), true},
    };
    // Gives every case a title of its own, "Fresh 0" to "Fresh 5". With one shared title a
    // successful sample would answer for the cases after it.
    int fresh = 0;
    for (const Case& c : cases) {
        // The size limit guards sampling, not the lookup: even the 1 x 1 icon gets the cached
        // colour.
        EXPECT_EQ(rgbaOf(send(makeBanner("Clock", c.icon.get()), dominantColorForIcon)), (Rgba{1, 0, 0, 1})) << c.what;
        Ref<Object> uncached = makeBanner(("Fresh " + std::to_string(fresh++)).c_str(), c.icon.get());
        Ref<Object> color = send(uncached, dominantColorForIcon);
        EXPECT_EQ(color != nullptr, c.sampledUncached) << c.what;
        if (c.sampledUncached) {
            EXPECT_EQ(rgbaOf(color), (Rgba{0, 0, 1, 1})) << c.what;
        }
    }
    // No icon has no colour, cached title or not.
    EXPECT_EQ(send(makeBanner("Clock", nullptr), dominantColorForIcon), nullptr);

    // With no icon colour the coloured overlays have none, and the text
    // falls back to the colour the settings give it.
    set("kQVLCellHeadersColored", true);
    set("kQVLCellBackgroundColored", true);
    set("kQVLNotificationCellLegibleTextColor", false);
    set("kQVLNotificationCellTextColor", "#00FF00");
    // At 2 x 2 the icon is under the size limit, and nothing is cached under "Tiny", so neither
    // source has a colour to give.
    Ref<Object> tiny = makeBanner("Tiny", solidImage(2, 2, 255, 255, 255).get());
    EXPECT_EQ(headerStrip(tiny.get()), kNoColor);
    EXPECT_EQ(bodyOverlay(tiny.get()), kNoColor);
    EXPECT_EQ(textColorOf(send(send(tiny, notificationContentView), primaryLabel).get()), (Rgba{0, 1, 0, 1}));
}

// The header's alpha setting is 0.5 throughout, yet the first row expects 0.35: that setting
// applies to a coloured strip and leaves the plain one at its fixed value.
TEST_F(NotificationCell, HeaderAndBodyOverlaysFollowTheirSwitches) {
    set("kQVLCellHeadersAlpha", 0.5);
    // A disabled surface is expected as {0, 0, 0, 0}, a clear colour. That is not kNoColor, which
    // stands for a view without any background colour.
    struct Case {
        bool headersDisabled, headersColored, backgroundDisabled, backgroundColored;
        Rgba header, body;
    } cases[] = {
        {false, false, false, false, {1, 1, 1, 0.35}, {0.95, 0.95, 0.95, 0.2}},  // the fixed defaults
        {true, true, false, false, {0, 0, 0, 0}, {0.95, 0.95, 0.95, 0.2}},       // disabled wins over coloured
        {false, true, true, true, {0, 0, 1, 0.5}, {0, 0, 0, 0}},                 // so does a cleared body
    };
    for (const Case& c : cases) {
        set("kQVLCellHeadersDisabled", c.headersDisabled);
        set("kQVLCellHeadersColored", c.headersColored);
        set("kQVLCellBackgroundDisabled", c.backgroundDisabled);
        set("kQVLCellBackgroundColored", c.backgroundColored);
        // A new banner for each row takes up the row's settings in its first layout. Sharing the
        // title does no harm here, because the icon is the same blue each time.
        Ref<Object> banner = makeBanner("Podcasts", solidImage(8, 8, 0, 0, 255).get());
        Rgba header = headerStrip(banner.get()), body = bodyOverlay(banner.get());
        // Compared with a tolerance, since values such as 0.35 and 0.95 have no exact binary form.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(header[i], c.header[i], 1e-6) << c.headersDisabled << c.headersColored;
            EXPECT_NEAR(body[i], c.body[i], 1e-6) << c.backgroundDisabled << c.backgroundColored;
        }
    }
}

// Covers the three sources of the text colour in turn: opaque white while no tint is chosen, the
// clear tint of a disabled body, and the configured colour once legible text is switched off.
TEST_F(NotificationCell, BannerTextIsLegibleOnItsTintOrTheConfiguredColour) {
    set("kQVLNotificationCellLegibleTextColor", true);
    set("kQVLCellBackgroundColored", false);
    // No tint chosen yet: legible on opaque white, dark text.
    Ref<Object> plain = makeBanner("Books", solidImage(8, 8, 20, 20, 20).get());
    Ref<Object> label = send(send(plain, notificationContentView), primaryLabel);
    EXPECT_EQ(textColorOf(label.get()), colorClass(sdk::darkTextColor));

    // A cleared body is the tint: light text, on all six labels.
    set("kQVLCellBackgroundDisabled", true);
    // A second banner, so that the switch is read in a first layout. The icon's dark grey plays no
    // part in either banner, as the body is not coloured by it.
    Ref<Object> cleared = makeBanner("Books", solidImage(8, 8, 20, 20, 20).get());
    Ref<Object> content = send(cleared, notificationContentView);
    EXPECT_EQ(textColorOf(send(content, primaryLabel).get()), colorClass(sdk::lightTextColor));
    EXPECT_EQ(textColorOf(send(content, outgoingSecondaryLabel).get()), colorClass(sdk::lightTextColor));

    set("kQVLNotificationCellLegibleTextColor", false);
    set("kQVLNotificationCellTextColor", "#FF8000");
    // This banner was never sent willMoveToSuperview, so the test lays it out again itself.
    // Without setNeedsLayout no layout would be pending and layoutIfNeeded would do nothing.
    send(cleared, sdk::setNeedsLayout);
    send(cleared, sdk::layoutIfNeeded);
    // The green of #FF8000 is 0x80 = 128, about 0.502, a middle value that black or white text
    // could not give by chance.
    EXPECT_NEAR(textColorOf(send(content, primaryLabel).get())[1], 128 / 255.0, 1e-6);
}

// The blur setting is written as a hex colour, a colon and an alpha, and ends up as the background
// of the backdrop's tint view.
TEST_F(NotificationCell, TheBackdropTakesTheBackgroundsPlaceOnceAndIsTinted) {
    set("kQVLCellBlurCustomColor", "#204060:0.5");
    Ref<Object> banner = makeBanner("Music", solidImage(8, 8, 1, 2, 3).get());
    Ref<Object> backdrop = send(banner, backgroundView);
    ASSERT_TRUE(isKindOfName(backdrop.get(), "_UIBackdropView"));
    EXPECT_TRUE(isSubviewOf(backdrop.get(), banner.get()));
    // The backdrop fills the banner: this is the size makeBanner set, with its origin at zero
    // because the frame is in the banner's own coordinates.
    EXPECT_EQ(send(backdrop, sdk::frame), CGRectMake(0, 0, 359, 96));
    Rgba tint = backgroundOf(send(backdrop, colorTintView).get());
    EXPECT_NEAR(tint[0], 0x20 / 255.0, 1e-6);
    EXPECT_NEAR(tint[3], 0.5, 1e-6);

    // Later offers are dropped.
    Ref<UIView> offered = UIView::create();
    // The setter keeps the backdrop it already has. The offered view must not end up in the
    // hierarchy either, hence the check that it has no superview.
    send(banner, setBackgroundView, offered.get());
    EXPECT_EQ(send(banner, backgroundView), backdrop);
    EXPECT_EQ(send(offered, sdk::superview), nullptr);
}

TEST_F(NotificationCell, WithoutBlurEveryOfferedBackgroundIsDetachedAndNothingInstalled) {
    set("kQVLCellBackgroundBlurDisabled", true);
    Ref<Object> banner = makeBanner("Photos", solidImage(8, 8, 1, 2, 3).get());
    // Two passes, because a later offer has to be turned away just like the first one. Each pass
    // offers a view directly and then runs a layout.
    for (int pass = 0; pass < 2; ++pass) {
        Ref<UIView> offered = UIView::create();
        send(banner, setBackgroundView, offered.get());
        send(banner, sdk::setNeedsLayout);
        send(banner, sdk::layoutIfNeeded);  // the host offers its own material again
        EXPECT_EQ(send(offered, sdk::superview), nullptr) << pass;
        // The search is limited to the banner's own subtree, so materials elsewhere on the lock
        // screen do not count.
        EXPECT_EQ(viewOfClass("NCMaterialView", dynamic_cast<UIView*>(banner.get())), nullptr) << pass;
        EXPECT_EQ(viewOfClass("_UIBackdropView", dynamic_cast<UIView*>(banner.get())), nullptr) << pass;
    }
}

TEST_F(NotificationCell, RemovedHeadersFollowTheSettingAndPutTheIconIntoTheTextArea) {
    // Made before the setting is on, as the control: its header shows and its right inset is the
    // host's 12.
    Ref<Object> kept = makeBanner("Wallet", solidImage(20, 20, 1, 2, 3).get());
    EXPECT_FALSE(send(kept, isHeaderHidden));
    EXPECT_EQ(send(ivarOf(kept.get(), "_notificationContentView"), contentInsetsForShortLook).right, 12);

    set("kQVLCellHeadersRemoved", true);
    // Kept in a variable so that the icon view's image can be compared with this very object, not
    // just with one of the same colour.
    Ref<UIImage> icon = solidImage(20, 20, 1, 2, 3);
    Ref<Object> banner = makeBanner("Wallet", icon.get());
    EXPECT_TRUE(send(banner, isHeaderHidden));
    EXPECT_EQ(send(send(banner, sdk::layer), sdk::cornerRadius), 13);
    EXPECT_TRUE(send(send(banner, sdk::layer), sdk::masksToBounds));

    Ref<Object> content = send(banner, notificationContentView);
    EXPECT_EQ(send(banner, Message<Ref<Object>()>{"contentPointer"}), content);
    UIEdgeInsets insets = send(content, contentInsetsForShortLook);
    // The text clears the icon's column (the host's 12 would put the first
    // letters under it); top and bottom stay the host's.
    EXPECT_EQ(insets.right, 36);
    EXPECT_EQ(insets.left, 36);
    EXPECT_EQ(insets.top, 8);
    EXPECT_EQ(insets.bottom, 10);
    Ref<Object> iconView = send(content, Message<Ref<Object>()>{"altIconView"});
    ASSERT_NE(iconView, nullptr);
    EXPECT_EQ(send(iconView, sdk::image), icon);
    EXPECT_EQ(send(iconView, sdk::bounds).size, CGSizeMake(20, 20));

    // Centred at x 18 and at the middle of the text area's frame, not of
    // its bounds.
    send(content, sdk::setFrame, CGRectMake(0, 10, 300, 60));
    send(content, sdk::layoutIfNeeded);
    // The frame starts at y 10 and is 60 high, so its middle is 10 + 60 / 2 = 40. Taken from the
    // bounds, which start at 0, it would be 30.
    EXPECT_EQ(send(iconView, sdk::center), CGPointMake(18, 40));

    // A new icon reuses the view.
    Ref<UIImage> next = solidImage(20, 20, 4, 5, 6);
    // No layout follows, so the setter itself has to hand the new image to the icon view.
    send(banner, setIcon, next.get());
    EXPECT_EQ(send(content, Message<Ref<Object>()>{"altIconView"}), iconView);
    EXPECT_EQ(send(iconView, sdk::image), next);
}

TEST_F(NotificationCell, ASettingsChangeRestylesABannerOnceItWasToldItJoinsACell) {
    set("kQVLCellHeadersColored", true);
    set("kQVLCellHeadersAlpha", 0.5);
    // Two equal banners, of which one is told that it joins a cell. The other shows what a
    // settings change does to a banner that never registered.
    Ref<Object> joined = makeBanner("Health", solidImage(8, 8, 0, 255, 0).get());
    Ref<Object> loose = makeBanner("Health", solidImage(8, 8, 0, 255, 0).get());
    send(joined, willMoveToSuperview);
    send(joined, willMoveToSuperview);  // registers once

    set("kQVLCellHeadersColored", false);
    // Read without a layout call in between: the change is applied while the setting is written.
    // 0.35 is the alpha of the plain strip, so the colouring is gone and not merely dimmed.
    EXPECT_NEAR(headerStrip(joined.get())[3], 0.35, 1e-6);
    // Still the green it was given when it was made.
    EXPECT_EQ(headerStrip(loose.get()), (Rgba{0, 1, 0, 0.5}));
}

// Every feature is asked for with the master switch off, which sorts them into two groups. The
// overlays and the background stay the host's, while text colour, removed headers and the coloured
// long look header still follow their own settings.
TEST_F(NotificationCell, TheMasterSwitchKeepsTheHostsCellButNotTextLongLookOrRemovedHeaders) {
    set("kQVLEnabled", false);
    set("kQVLCellHeadersColored", true);
    set("kQVLCellBackgroundColored", true);
    set("kQVLCellHeadersRemoved", true);
    set("kQVLNotificationCellLegibleTextColor", false);
    set("kQVLNotificationCellTextColor", "#FF0000");
    set("kQVLNotificationCellLongLookHeadersColored", true);
    // The settings above have to be in place before this, since the host builds the views as it
    // posts and expands. The time advanced afterwards comes before any view is looked up.
    host->notify("Fitness", "Rings", "Close them", std::nullopt);
    host->expand(0);
    host->advance(1);

    Ref<Object> banner = viewOfClass("NCNotificationShortLookView");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(headerStrip(banner.get()), kHostHeaderStrip);
    EXPECT_EQ(bodyOverlay(banner.get()), kHostBodyOverlay);
    EXPECT_TRUE(isKindOfName(send(banner, backgroundView).get(), "NCMaterialView"));
    Ref<Object> content = send(banner, notificationContentView);
    EXPECT_EQ(textColorOf(send(content, primaryLabel).get()), (Rgba{1, 0, 0, 1}));
    EXPECT_TRUE(send(banner, isHeaderHidden));
    EXPECT_NE(send(content, Message<Ref<Object>()>{"altIconView"}), nullptr);

    // The expanded notification's header takes the icon's colour (the
    // host's icon is one colour throughout).
    Ref<Object> longLook = viewOfClass("NCNotificationLongLookView");
    ASSERT_NE(longLook, nullptr);
    Ref<CGImage> bitmap = send(send(longLook, Message<Ref<UIImage>()>{"icon"}), sdk::CGImage_);
    ASSERT_NE(bitmap, nullptr);
    const uint8_t* pixel = bitmap->data();
    // Reads the first pixel by its channel offsets and scales it from 0..255 to 0..1, which gives
    // the expected colour without naming the host's icon colour here.
    Rgba iconColour{pixel[CGImage::kRed] / 255.0, pixel[CGImage::kGreen] / 255.0, pixel[CGImage::kBlue] / 255.0, 1};
    EXPECT_EQ(backgroundOf(ivarOf(longLook.get(), "_headerClippingView").get()), iconColour);
}

TEST_F(NotificationCell, TheExpandedBodyTakesTheIconColourAndItsTextFollows) {
    set("kQVLNotificationCellLongLookHeadersColored", true);
    set("kQVLNotificationCellLongLookBackgroundColored", true);
    set("kQVLNotificationCellLongLookLegibleLabels", true);
    // A light icon: its legible text is dark.
    Ref<Object> look = UIView::createOfClass(objc_getClass("NCNotificationLongLookView"), CGRectMake(0, 0, 343, 300));
    send(look, setTitle, NSString::from("Weather").get());
    // Blue is 200 rather than 240, so the tint cannot be mistaken for the white the host gives the
    // body.
    send(look, setIcon, solidImage(10, 10, 240, 240, 200).get());
    send(look, sdk::layoutIfNeeded);
    Rgba light{240 / 255.0, 240 / 255.0, 200 / 255.0, 1};
    EXPECT_EQ(backgroundOf(ivarOf(look.get(), "_headerClippingView").get()), light);
    Ref<Object> body = ivarOf(look.get(), "_notificationContentView");
    EXPECT_EQ(backgroundOf(body.get()), light);
    EXPECT_EQ(textColorOf(send(body, primaryLabel).get()), colorClass(sdk::darkTextColor));
    // The title sits two levels down: the look holds the header's content view, and that one holds
    // the label.
    Ref<Object> title = ivarOf(ivarOf(look.get(), "_headerContentView").get(), "_titleLabel");
    EXPECT_EQ(textColorOf(title.get()), colorClass(sdk::darkTextColor));

    // Fixed text colour; the body keeps the host's white when not coloured.
    set("kQVLNotificationCellLongLookBackgroundColored", false);
    set("kQVLNotificationCellLongLookLegibleLabels", false);
    set("kQVLNotificationCellLongLookTextColor", "#0000FF");
    // A new look picks up the changed settings in its first layout. It gets no icon, as nothing
    // checked below depends on an icon's colour.
    Ref<Object> second = UIView::createOfClass(objc_getClass("NCNotificationLongLookView"), CGRectMake(0, 0, 343, 300));
    send(second, setTitle, NSString::from("Weather").get());
    send(second, sdk::layoutIfNeeded);
    Ref<Object> secondBody = ivarOf(second.get(), "_notificationContentView");
    EXPECT_EQ(backgroundOf(secondBody.get()), (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(textColorOf(send(secondBody, outgoingSecondaryLabel).get()), (Rgba{0, 0, 1, 1}));
}

} // namespace
