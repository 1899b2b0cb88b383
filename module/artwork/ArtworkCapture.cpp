#include "artwork/ArtworkCapture.h"

#include "core/Log.h"
#include "core/NotificationNames.h"
#include "core/Notify.h"
#include "core/QVLProvider.h"
#include "core/Settings.h"
#include "core/SpringAnimation.h"
#include "foundation/NSData.h"
#include "foundation/NSNumber.h"
#include "host/Media.h"
#include "uikit/UIImage.h"
#include "uikit/UIKitMessages.h"

#include <functional>
#include <optional>
#include <string>

namespace artwork {

using objc::id;
using objc::SEL;

namespace {

namespace keys = core::keys;

// The set-up waits until the host has finished placing the view.
constexpr double kSetupDelay = 0.5;
// Lets the user touch the artwork while it springs.
constexpr unsigned long kAllowUserInteraction = 2;
// The settings number transition styles as the platform does, 0 to 7; the
// option carries the style from bit 20 on. Any other number gives no
// transition, since shifted it would set other options (departs: see
// docs/DEPARTURES.md).
constexpr int kLastTransitionStyle = 7;
constexpr int kTransitionStyleShift = 20;

objc::Ref<UIImage> placeholderImage(id self) {
    return objc::dynamic_ref_cast<UIImage>(objc::object_getIvarObject(self, host::kPlaceholderImageIvar));
}

objc::Ref<UIImage> artworkImage(id self) { return objc::send(self, host::msg::artworkImage); }

bool isLockScreenView(id self) { return objc::send(self, msg::qvl_isLSStyle); }

unsigned long transitionOption() {
    int style = core::setting(keys::kQVLArtworkAnimationOption);
    if (style < 0 || style > kLastTransitionStyle) {
        core::logLine("artwork::transitionOption", __LINE__,
                      "kQVLArtworkAnimationOption %d is no transition style (0 to 7); the artwork changes without one", style);
        return 0;
    }
    return static_cast<unsigned long>(style) << kTransitionStyleShift;
}

objc::Ref<NSData> publishedData(UIImage* image) { return UIImageJPEGRepresentation(image, kPublishedJpegQuality); }

// The user info of a publication: the artwork's data when there is any, and
// the fallback flag when the caller gives one.
objc::Ref<NSDictionary> artworkUserInfo(NSData* data, std::optional<bool> fallback) {
    NSDictionary::Entries entries;
    if (data) entries.emplace(core::notes::kQVLMediaArtwork.c_str(), objc::Ref<objc::Object>(data));
    if (fallback) entries.emplace(core::notes::kQVLIsArtworkFallBack.c_str(), NSNumber::withBool(*fallback));
    return NSDictionary::with(std::move(entries));
}

substrate::Slot<void(UIImage*)> originalSetArtworkImage;
substrate::Slot<void()> originalDidMoveToSuperview;
substrate::Slot<void()> originalDealloc;
substrate::Slot<void(bool, bool)> originalSetActivatedAnimated;
substrate::Slot<void(bool)> originalSetActivated;
substrate::Slot<void(double)> originalSetAlpha;
substrate::Slot<void(CGRect)> originalSetFrame;

// Whatever the settings. On the lock screen the module shows the image
// itself, so the host's own setter never runs there.
void setArtworkImage(id self, SEL cmd, UIImage* image) {
    if (!isLockScreenView(self)) return originalSetArtworkImage(self, cmd, image);
    objc::Ref<UIImage> shown = image ? objc::Ref<UIImage>(image) : placeholderImage(self);
    objc::Ref<UIImageView> imageView =
        objc::dynamic_ref_cast<UIImageView>(objc::object_getIvarObject(self, host::kArtworkImageViewIvar));
    if (imageView) {
        UIImageView* target = imageView.get();
        objc::send(UIView::staticClass(), sdk::transitionWithViewDurationOptionsAnimationsCompletion, static_cast<UIView*>(target),
                   double(core::setting(keys::kQVLArtworkBlurTransitionLength)), transitionOption(),
                   std::function<void()>([target, shown] { objc::send(target, sdk::setImage, shown.get()); }),
                   std::function<void(bool)>());
    }
    objc::send(self, msg::postArtworkChangedNotification, image == nullptr);
}

// Whatever the settings. With neither an artwork nor a placeholder the post
// carries no artwork, which takes the background away.
void postArtworkChangedNotification(id self, SEL, bool fallback) {
    objc::Ref<UIImage> image = artworkImage(self);
    if (!image) image = placeholderImage(self);
    objc::Ref<NSData> data = publishedData(image.get());
    core::post(core::notes::kQVLMediaArtworkChanged, artworkUserInfo(data.get(), fallback));
}

void didMoveToSuperview(id self, SEL cmd) {
    originalDidMoveToSuperview(self, cmd);
    objc::send(self, sdk::performSelectorWithObjectAfterDelay, msg::delayedSetup.sel(), nullptr, kSetupDelay);
}

void delayedSetup(id self, SEL) {
    if (!isLockScreenView(self)) return;
    core::observe(self, msg::qvl_prefsDidChanged.sel(), core::notes::kQVLPrefsChanged);
    core::observe(self, msg::qvl_receiveNotificationListChanged.sel(), core::notes::kQVLHasNotificationsChanged);
    core::observe(self, msg::qvl_receiveScreenStateChanged.sel(), core::notes::kQVLScreenOffChanged);
    core::observe(self, msg::qvl_playbackDidResume.sel(), core::notes::kQVLMediaResumed);
    objc::send(self, msg::postArtworkChangedNotification, artworkImage(self) == nullptr);
}

// The background hears that the artwork is gone.
void dealloc(id self, SEL cmd) {
    core::stopObserving(self);
    core::post(core::notes::kQVLMediaArtworkChanged);
    originalDealloc(self, cmd);
}

// Whatever the lock-screen test: any artwork view that becomes active
// publishes its artwork.
void setActivatedAnimated(id self, SEL cmd, bool activated, bool animated) {
    if (activated) objc::send(self, msg::qvl_playbackDidResume);
    originalSetActivatedAnimated(self, cmd, activated, animated);
}

void setActivated(id self, SEL cmd, bool activated) {
    if (activated) objc::send(self, msg::qvl_playbackDidResume);
    originalSetActivated(self, cmd, activated);
}

void setAlpha(id self, SEL cmd, double alpha) {
    if (isLockScreenView(self) && core::setting(keys::kQVLForceArtworkVisible)) alpha = 1.0;
    originalSetAlpha(self, cmd, alpha);
}

// On the lock screen the square of the settings replaces whatever the host
// asks for, and springs there.
void setFrame(id self, SEL cmd, CGRect frame) {
    if (!isLockScreenView(self) || !core::moduleEnabled()) return originalSetFrame(self, cmd, frame);
    CGSize screen = objc::send(objc::send(UIScreen::staticClass(), sdk::mainScreen), sdk::bounds).size;
    CGRect square = objc::send(self, msg::qvl_rectForArtworkViewWithContainer, screen);
    core::springAnimation(kAllowUserInteraction, [&] { originalSetFrame(self, cmd, square); });
}

bool isLSStyle(id self, SEL) {
    objc::Ref<objc::Object> next = objc::send(self, sdk::nextResponder);
    objc::Class* holder = objc::objc_getClass(host::kSBDashBoardMediaArtworkView);
    return holder && objc::isMemberOf(next.get(), holder);
}

// The square's side is a fraction of the container's width; its origin
// fractions place it in the space the container leaves around it. Nothing
// is clamped.
CGRect rectForArtworkViewWithContainer(id, SEL, CGSize container) {
    bool notifications = core::QVLProvider::sharedRuntimeProvider()->boolFor(core::runtime::kQVLHasNotifications);
    double scale = notifications ? core::setting(keys::kQVLArtworkScaleWithNotifications) : core::setting(keys::kQVLArtworkScale);
    double originX = notifications ? core::setting(keys::kQVLArtworkOriginXWithNotifications) : core::setting(keys::kQVLArtworkOriginX);
    double originY = notifications ? core::setting(keys::kQVLArtworkOriginYWithNotifications) : core::setting(keys::kQVLArtworkOriginY);
    double side = container.width * scale;
    return CGRectMake(container.width * originX - side * originX, container.height * originY - side * originY, side, side);
}

// Hidden while notifications are listed (the alpha setter keeps it at 1
// when forced visible), and moved to the square for the new flag.
void receiveNotificationListChanged(id self, SEL, id notification) {
    if (!isLockScreenView(self)) return;
    objc::Ref<NSDictionary> userInfo = objc::send(notification, sdk::userInfo);
    bool listed = userInfo && foundation::boolOf(userInfo->get(core::runtime::kQVLHasNotifications.c_str()));
    objc::send(self, sdk::setAlpha, listed ? 0.0 : 1.0);
    objc::send(self, sdk::setFrame, objc::send(self, sdk::frame));
}

void prefsDidChanged(id self, SEL, id) {
    if (!isLockScreenView(self)) return;
    objc::send(self, sdk::setFrame, objc::send(self, sdk::frame));
}

// The screen came on with the media controls shown: the background may
// have been still, and hears the artwork again (without the fallback flag).
void receiveScreenStateChanged(id self, SEL) {
    if (!isLockScreenView(self)) return;
    auto store = core::QVLProvider::sharedRuntimeProvider();
    if (store->boolFor(core::runtime::kQVLScreenOff) || !store->boolFor(core::runtime::kQVLIsShowingMediaControls)) return;
    objc::Ref<UIImage> image = artworkImage(self);
    if (!image) return;
    objc::Ref<NSData> data = publishedData(image.get());
    if (!data) return;
    core::post(core::notes::kQVLMediaArtworkChanged, artworkUserInfo(data.get(), std::nullopt));
}

void playbackDidResume(id self, SEL) {
    objc::send(self, msg::postArtworkChangedNotification, artworkImage(self) == nullptr);
}

} // namespace

core::HookRows artworkViewRows() {
    const char* view = host::kMPUNowPlayingArtworkView;
    return {
        core::HookRow::replace(view, host::msg::setArtworkImage, &setArtworkImage, &originalSetArtworkImage),
        core::HookRow::replace(view, sdk::didMoveToSuperview, &didMoveToSuperview, &originalDidMoveToSuperview),
        core::HookRow::replace(view, objc::msg::dealloc, &dealloc, &originalDealloc),
        core::HookRow::replace(view, host::msg::setActivatedAnimated, &setActivatedAnimated, &originalSetActivatedAnimated),
        core::HookRow::replace(view, host::msg::setActivated, &setActivated, &originalSetActivated),
        core::HookRow::replace(view, sdk::setAlpha, &setAlpha, &originalSetAlpha),
        core::HookRow::replace(view, sdk::setFrame, &setFrame, &originalSetFrame),
        core::HookRow::add(view, msg::delayedSetup, &delayedSetup),
        core::HookRow::add(view, msg::postArtworkChangedNotification, &postArtworkChangedNotification),
        core::HookRow::add(view, msg::qvl_isLSStyle, &isLSStyle),
        core::HookRow::add(view, msg::qvl_rectForArtworkViewWithContainer, &rectForArtworkViewWithContainer),
        core::HookRow::add(view, msg::qvl_receiveNotificationListChanged, &receiveNotificationListChanged),
        core::HookRow::add(view, msg::qvl_prefsDidChanged, &prefsDidChanged),
        core::HookRow::add(view, msg::qvl_receiveScreenStateChanged, &receiveScreenStateChanged),
        core::HookRow::add(view, msg::qvl_playbackDidResume, &playbackDidResume),
    };
}

} // namespace artwork
