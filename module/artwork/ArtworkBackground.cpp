/*
 * Hooks the dashboard view so that it owns one blurred artwork image view and keeps it in step
 * with notifications. Every update passes through didRecieveUpdateNotification, which decodes
 * published artwork for artworkDidChange, hands screen changes to screenOffChanged and otherwise
 * takes the background away. The functions call one another by message on the view, and share
 * their state through two properties on it: the image view, whose absence means no background, and
 * the unblurred base image, which outlives the view. artworkDidChange creates the view and sets
 * its frame before setAnimations runs, because the pan is worked out from the view's current
 * bounds.
 */
#include "artwork/ArtworkBackground.h"

#include "artwork/DashboardViewProperties.h"
#include "artwork/ImageEquality.h"
#include "core/Log.h"
#include "core/NotificationNames.h"
#include "core/Notify.h"
#include "core/QVLProvider.h"
#include "core/Settings.h"
#include "foundation/NSData.h"
#include "foundation/NSNumber.h"
#include "host/SpringBoard.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"
#include "visual/VisualMessages.h"

#include <functional>

namespace artwork {

using objc::id;
using objc::SEL;

namespace {

namespace keys = core::keys;
namespace notes = core::notes;

// The content container is the dashboard view's third subview; the
// background goes just above the container's first subview.
constexpr long kContainerIndex = 2;
constexpr long kIndexInContainer = 1;

// Null when the property is empty or holds something other than an image view; callers take null
// to mean that no background exists.
objc::Ref<UIImageView> backgroundView(id self) {
    return objc::dynamic_ref_cast<UIImageView>(objc::send(self, msg::qvl_artworkImageView));
}

// Both the scaling in artworkDidChange and the size test in setAnimations use this one source, so
// a view that was just framed compares equal there.
double screenHeight() { return objc::send(objc::send(UIScreen::staticClass(), sdk::mainScreen), sdk::bounds).size.height; }

// Filled through the replace rows in dashboardViewRows; each replacement calls the host's own
// implementation through its slot.
substrate::Slot<void()> originalDidMoveToSuperview;
substrate::Slot<void(bool)> originalSetDateViewIsVibrant;
substrate::Slot<void()> originalDealloc;

void didMoveToSuperview(id self, SEL cmd) {
    originalDidMoveToSuperview(self, cmd);
    objc::send(self, msg::qvl_initArtworkView);
}

// Whatever the settings.
void setDateViewIsVibrant(id self, SEL cmd, bool) { originalSetDateViewIsVibrant(self, cmd, false); }

// The host's dealloc has to come last: the removal and the end of observing both still send
// messages to or use the live view.
void dealloc(id self, SEL cmd) {
    objc::send(self, msg::qvl_removeArtworkImageView);
    core::stopObserving(self);
    originalDealloc(self, cmd);
}

// All four names arrive at the same handler, which tells them apart by name, so a name added here
// also needs a branch there.
void initArtworkView(id self, SEL) {
    SEL handler = msg::qvl_didRecieveUpdateNotification.sel();
    for (NSString* name : {notes::kQVLMediaArtworkChanged.get(), notes::kQVLScreenOffChanged.get(),
                           notes::kQVLNowPlayingAppCrashed.get(), notes::kQVLMediaDidHide.get()})
        core::observe(self, handler, name);
}

void setArtworkImageView(id self, SEL) {
    // Keeps the background single: a second call finds the property set and adds nothing.
    if (backgroundView(self)) return;
    objc::Ref<NSArray> subviews = objc::send(self, sdk::subviews);
    if (!subviews || static_cast<long>(subviews->count()) <= kContainerIndex) {
        // The property stays unset on this path, which is how artworkDidChange learns that there
        // is no view to fill.
        core::logLine("-[SBDashBoardView qvl_setArtworkImageView]", __LINE__,
                      "the dashboard view has no content container (fewer than three subviews); no artwork background");
        return;
    }
    // No image, no frame.
    objc::Ref<UIImageView> view =
        objc::send(objc::send(UIImageView::staticClass(), objc::msg::alloc), sdk::initWithImage, static_cast<UIImage*>(nullptr));
    objc::send(self, msg::setQvl_artworkImageView, view.get());
    objc::send(subviews->at(kContainerIndex), sdk::insertSubviewAtIndex, static_cast<UIView*>(view.get()), kIndexInContainer);
}

// The base image stays, so the same artwork published later is known.
void removeArtworkImageView(id self, SEL) {
    objc::Ref<UIImageView> view = backgroundView(self);
    if (!view) return;
    objc::send(objc::send(self, sdk::layer), sdk::removeAllAnimations);
    objc::send(view, sdk::removeFromSuperview);
    // With the property cleared, the next allowed artwork builds a fresh view, and a second
    // removal returns early.
    objc::send(self, msg::setQvl_artworkImageView, nullptr);
}

// The notification handler tests the blur switch alone. If the module as a whole is switched off
// while blur stays on, the background goes at the next artwork or screen notification, when this
// test fails.
bool artworkAllowed(id, SEL) { return core::setting(keys::kQVLArtworkBlurEnabled) && core::moduleEnabled(); }

objc::Ref<UIColor> backgroundTint(UIImage* artwork) {
    if (!core::setting(keys::kQVLArtworkBlurUseDominantColor)) return core::setting(keys::kQVLArtworkBlurTintColor);
    objc::Ref<UIColor> dominant = objc::send(artwork, visual::messages::dominantColor);
    // The setting named for saturation is used as the alpha of the dominant colour, so it decides
    // how strongly the tint covers the artwork.
    return objc::send(dominant, sdk::colorWithAlphaComponent, double(core::setting(keys::kQVLArtworkBlurDominantSaturation)));
}

void artworkDidChange(id self, SEL, UIImage* artwork) {
    if (!artwork || !objc::send(self, msg::qvl_artworkAllowed)) return objc::send(self, msg::qvl_removeArtworkImageView);
    objc::Ref<UIImageView> view = backgroundView(self);
    // Remembered before the view is created, since the equality test below must tell an old view
    // from a new, still empty one.
    bool shownBefore = view != nullptr;
    if (!shownBefore) {
        objc::send(self, msg::qvl_setArtworkImageView);
        view = backgroundView(self);
        if (!view) return;
    }
    // Published again (resumed, activated, screen on): it shows already and
    // keeps its pan.
    objc::Ref<UIImage> base = objc::dynamic_ref_cast<UIImage>(objc::send(self, msg::qvl_artworkBaseImage));
    // Removal leaves the base image in place, so equality alone is not enough: without the
    // shownBefore test, the same artwork returning after a removal would leave the new view
    // without an image.
    if (shownBefore && objc::send(self, msg::imageIsEqualTo, base.get(), artwork)) return;
    // The artwork is kept as published, before scaling and blurring, so that the next publication
    // is compared like with like.
    objc::send(self, msg::setQvl_artworkBaseImage, artwork);

    double height = screenHeight();
    objc::Ref<UIImage> scaled = objc::send(artwork, visual::messages::imageScaledToHeight, static_cast<float>(height));
    objc::send(view, sdk::setFrame, CGRectMake(0, 0, objc::send(scaled, sdk::size).width, height));
    objc::Ref<UIImage> blurred =
        objc::send(scaled, visual::messages::blurredImageWithTint, backgroundTint(artwork).get(),
                   double(core::setting(keys::kQVLArtworkBlurRadius)), double(core::setting(keys::kQVLArtworkBlurSaturation)),
                   double(core::setting(keys::kQVLArtworkBlurBrightness)), double(core::setting(keys::kQVLArtworkBlurContrast)));
    UIImageView* target = view.get();
    objc::send(UIView::staticClass(), sdk::transitionWithViewDurationOptionsAnimationsCompletion, static_cast<UIView*>(target),
               double(core::setting(keys::kQVLArtworkBlurTransitionLength)),
               static_cast<unsigned long>(UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionBeginFromCurrentState),
               std::function<void()>([target, blurred] { objc::send(target, sdk::setImage, blurred.get()); }),
               std::function<void(bool)>());
    // Comes after the frame is set, as the enlargement and the pan's end are derived from it.
    objc::send(self, msg::qvl_setAnimations);
}

// From the enlarged frame at the top left, the view swings to where its
// right edge meets the screen's and back, for good; with panning off it
// stays centred.
void setAnimations(id self, SEL) {
    objc::Ref<UIImageView> view = backgroundView(self);
    if (!view || !objc::send(self, msg::qvl_artworkAllowed)) return objc::send(self, msg::qvl_removeArtworkImageView);
    double height = screenHeight();
    CGRect bounds = objc::send(view, sdk::bounds);
    // An earlier set-up's enlargement goes before this one's.
    if (bounds.size.height != height) objc::send(view, sdk::setFrame, CGRectMake(0, 0, bounds.size.width, height));
    // Read again because the reset above may have changed the size. Without that reset a 667-point
    // screen would give a height of 707 on the first set-up, 747 on the second, and so on.
    bounds = objc::send(view, sdk::bounds);
    // For a 667 by 667 view with its bounds at the origin this gives x -20, y -20, width 667 and
    // height 707.
    CGRect enlarged = CGRectMake(bounds.origin.x - kBackgroundOverhang, bounds.origin.y - kBackgroundOverhang,
                                 bounds.size.width, bounds.size.height + 2 * kBackgroundOverhang);
    objc::send(view, sdk::setFrame, enlarged);
    // Only the position changes here; the view keeps its enlarged height.
    if (core::setting(keys::kQVLArtworkAnimationDisabled)) return objc::send(view, sdk::setCenter, objc::send(self, sdk::center));
    double dashboardWidth = objc::send(self, sdk::bounds).size.width;
    // With a dashboard 375 wide and a view 667 wide, x is 375 - 667 = -292, which puts the right
    // edge at 375. The top moves from -20 to 0.
    CGRect end = CGRectMake(dashboardWidth - objc::send(view, sdk::bounds).size.width, 0, enlarged.size.width, enlarged.size.height);
    UIImageView* target = view.get();
    // The panning speed setting is passed as the duration of one sweep, so a larger value pans
    // more slowly.
    objc::send(UIView::staticClass(), sdk::animateWithDurationDelayOptionsAnimationsCompletion,
               double(core::setting(keys::kQVLArtworkBlurPanningSpeed)), 0.0,
               static_cast<unsigned long>(UIViewAnimationOptionRepeat | UIViewAnimationOptionAutoreverse),
               std::function<void()>([target, end] { objc::send(target, sdk::setFrame, end); }), std::function<void(bool)>());
}

// Data that is absent, of another type or undecodable takes the background away.
objc::Ref<UIImage> publishedArtwork(NSDictionary* userInfo) {
    // A post without user info, such as the one an artwork view sends from its dealloc, gives null
    // without a log line; only an entry of the wrong type is logged.
    objc::Object* entry = userInfo ? userInfo->get(notes::kQVLMediaArtwork.c_str()) : nullptr;
    auto* data = dynamic_cast<NSData*>(entry);
    if (entry && !data) core::logLine("artwork::publishedArtwork", __LINE__, "the published artwork is not data; the background goes");
    if (!data) return nullptr;
    return objc::send(UIImage::staticClass(), sdk::imageWithData, data);
}

void screenOffChanged(id self, NSDictionary* userInfo) {
    bool off = userInfo && foundation::boolOf(userInfo->get(core::runtime::kQVLScreenOff.c_str()));
    // A post without user info also counts as the screen being on.
    if (!off) {
        bool media = core::QVLProvider::sharedRuntimeProvider()->boolFor(core::runtime::kQVLIsShowingMediaControls);
        // Going dark stopped the pan, so it is started again here while the media controls show;
        // without them the background has no reason to stay.
        return objc::send(self, media ? msg::qvl_setAnimations : msg::qvl_removeArtworkImageView);
    }
    // Dark: the background stays, still.
    if (!objc::send(self, msg::qvl_artworkAllowed)) return objc::send(self, msg::qvl_removeArtworkImageView);
    objc::send(objc::send(backgroundView(self), sdk::layer), sdk::removeAllAnimations);
}

// Acts only while the feature is on: a background shown when it went off
// stays until the switch is on again.
void didRecieveUpdateNotification(id self, SEL, id notification) {
    if (!core::setting(keys::kQVLArtworkBlurEnabled)) return;
    objc::Ref<NSString> name = objc::send(notification, sdk::name);
    objc::Ref<NSDictionary> userInfo = objc::send(notification, sdk::userInfo);
    auto named = [&](NSString* candidate) { return objc::send(name, sdk::isEqualToString, candidate); };
    if (named(notes::kQVLMediaArtworkChanged)) {
        objc::Ref<UIImage> artwork = publishedArtwork(userInfo.get());
        if (artwork) return objc::send(self, msg::qvl_artworkDidChange, artwork.get());
        return objc::send(self, msg::qvl_removeArtworkImageView);
    }
    if (named(notes::kQVLScreenOffChanged)) return screenOffChanged(self, userInfo.get());
    if (named(notes::kQVLNowPlayingAppCrashed) || named(notes::kQVLMediaDidHide))
        objc::send(self, msg::qvl_removeArtworkImageView);
}

bool imageIsEqualTo(id, SEL, UIImage* a, UIImage* b) { return imagesEncodeAlike(a, b); }

} // namespace

// A function added to the view is reachable by message only through its row here, and the calls
// between the functions above depend on that.
core::HookRows dashboardViewRows() {
    const char* view = host::kSBDashBoardView;
    core::HookRows rows{
        core::HookRow::replace(view, sdk::didMoveToSuperview, &didMoveToSuperview, &originalDidMoveToSuperview),
        core::HookRow::replace(view, host::msg::setDateViewIsVibrant, &setDateViewIsVibrant, &originalSetDateViewIsVibrant),
        core::HookRow::replace(view, objc::msg::dealloc, &dealloc, &originalDealloc),
        core::HookRow::add(view, msg::qvl_initArtworkView, &initArtworkView),
        core::HookRow::add(view, msg::qvl_setArtworkImageView, &setArtworkImageView),
        core::HookRow::add(view, msg::qvl_removeArtworkImageView, &removeArtworkImageView),
        core::HookRow::add(view, msg::qvl_artworkAllowed, &artworkAllowed),
        core::HookRow::add(view, msg::qvl_artworkDidChange, &artworkDidChange),
        core::HookRow::add(view, msg::qvl_setAnimations, &setAnimations),
        core::HookRow::add(view, msg::qvl_didRecieveUpdateNotification, &didRecieveUpdateNotification),
        core::HookRow::add(view, msg::imageIsEqualTo, &imageIsEqualTo),
    };
    core::append(rows, dashboardViewPropertyRows());
    return rows;
}

} // namespace artwork
