#include "media/MediaControlsLayout.h"

#include "core/NotificationNames.h"
#include "core/Notify.h"
#include "core/QVLProvider.h"
#include "core/Settings.h"
#include "core/SpringAnimation.h"
#include "host/Media.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIScreen.h"

#include <functional>

namespace media {

using objc::id;
using objc::SEL;

namespace {

namespace keys = core::keys;

// Lets the user touch the controls while they spring.
constexpr unsigned long kAllowUserInteraction = 2;

struct PiecePlacement {
    const core::FloatKey& originX;
    const core::FloatKey& originY;
    const core::FloatKey& scaleX;
};

struct Piece {
    const char* ivar;
    double height;
    PiecePlacement plain;
    PiecePlacement withNotifications;
};

// In layout order.
const Piece kPieces[] = {
    {host::kTimeViewIvar, kTimePieceHeight,
     {keys::kQVLMediaControlsTimeOriginX, keys::kQVLMediaControlsTimeOriginY, keys::kQVLMediaControlsTimeScaleX},
     {keys::kQVLMediaControlsWithNotificationsTimeOriginX, keys::kQVLMediaControlsWithNotificationsTimeOriginY,
      keys::kQVLMediaControlsWithNotificationsTimeScaleX}},
    {host::kTitlesViewIvar, kTitlesPieceHeight,
     {keys::kQVLMediaControlsTitlesOriginX, keys::kQVLMediaControlsTitlesOriginY, keys::kQVLMediaControlsTitlesScaleX},
     {keys::kQVLMediaControlsWithNotificationsTitlesOriginX, keys::kQVLMediaControlsWithNotificationsTitlesOriginY,
      keys::kQVLMediaControlsWithNotificationsTitlesScaleX}},
    {host::kTransportControlsIvar, kTransportPieceHeight,
     {keys::kQVLMediaControlsTransportOriginX, keys::kQVLMediaControlsTransportOriginY,
      keys::kQVLMediaControlsTransportScaleX},
     {keys::kQVLMediaControlsWithNotificationsTransportOriginX, keys::kQVLMediaControlsWithNotificationsTransportOriginY,
      keys::kQVLMediaControlsWithNotificationsTransportScaleX}},
    {host::kVolumeViewIvar, kVolumePieceHeight,
     {keys::kQVLMediaControlsVolumeOriginX, keys::kQVLMediaControlsVolumeOriginY, keys::kQVLMediaControlsVolumeScaleX},
     {keys::kQVLMediaControlsWithNotificationsVolumeOriginX, keys::kQVLMediaControlsWithNotificationsVolumeOriginY,
      keys::kQVLMediaControlsWithNotificationsVolumeScaleX}},
};

bool notificationsListed() {
    return core::QVLProvider::sharedRuntimeProvider()->boolFor(core::runtime::kQVLHasNotifications);
}

CGRect screenBounds() { return objc::send(objc::send(UIScreen::staticClass(), sdk::mainScreen), sdk::bounds); }

void spring(std::function<void()> changes) { core::springAnimation(kAllowUserInteraction, std::move(changes)); }

objc::Ref<UIView> volumePiece(id self) {
    return objc::dynamic_ref_cast<UIView>(objc::object_getIvarObject(self, host::kVolumeViewIvar));
}

// Removes the volume piece when the settings ask for it; answers whether they do.
bool removeVolumeIfAsked(id self) {
    if (!core::setting(keys::kQVLRemoveVolumeSlider)) return false;
    objc::send(volumePiece(self), sdk::removeFromSuperview);
    return true;
}

// Puts the volume piece back on top of the others unless it is there.
void restoreVolume(id self) {
    objc::Ref<UIView> volume = volumePiece(self);
    if (!volume) return;
    objc::Ref<NSArray> subviews = objc::send(self, sdk::subviews);
    for (const objc::Ref<objc::Object>& subview : subviews->items())
        if (subview == volume) return;
    objc::send(self, sdk::addSubview, volume.get());
}

substrate::Slot<void()> originalInitLockScreenMediaControlsView;
substrate::Slot<void(double)> originalSetAlpha;
substrate::Slot<void()> originalDealloc;
substrate::Slot<void(CGRect)> originalSetFrame;
// Kept as every replacement keeps its host implementation, never run.
substrate::Slot<void()> originalDidMoveToSuperview;
substrate::Slot<void()> originalLayoutSubviews;

// Whatever the settings. The host's margins would fight the module's
// placement, so its interpolators go.
void initLockScreenMediaControlsView(id self, SEL cmd) {
    originalInitLockScreenMediaControlsView(self, cmd);
    objc::send(self, host::msg::setTrackActionsButtonVisible, true);
    for (const char* ivar : {host::kTopMarginLayoutInterpolatorIvar, host::kBottomMarginLayoutInterpolatorIvar,
                             host::kHorizontalMarginLayoutInterpolatorIvar})
        objc::object_setIvarObject(self, ivar, nullptr);
}

// Whatever the settings: always fully opaque.
void setAlpha(id self, SEL cmd, double) { originalSetAlpha(self, cmd, 1.0); }

// Whatever the settings; the host's own attachment never runs.
void didMoveToSuperview(id self, SEL) {
    removeVolumeIfAsked(self);
    core::observe(self, msg::qvl_updateNotificationRecieved.sel(), core::notes::kQVLPrefsChanged);
    core::observe(self, msg::qvl_updateNotificationRecieved.sel(), core::notes::kQVLHasNotificationsChanged);
}

void dealloc(id self, SEL cmd) {
    core::stopObserving(self);
    originalDealloc(self, cmd);
}

// Whatever the settings: the view covers the screen, whatever was asked.
void setFrame(id self, SEL cmd, CGRect) {
    CGRect screen = screenBounds();
    spring([&] { originalSetFrame(self, cmd, screen); });
}

// Lays the pieces out only while the module is enabled; the host's own
// layout never runs.
void layoutSubviews(id self, SEL) {
    if (!core::moduleEnabled()) return;
    objc::Ref<UIView> pieces[std::size(kPieces)];
    for (size_t i = 0; i < std::size(kPieces); ++i)
        pieces[i] = objc::dynamic_ref_cast<UIView>(objc::object_getIvarObject(self, kPieces[i].ivar));
    double scale = notificationsListed() ? core::setting(keys::kQVLMediaControlsTransformScaleWithNotifications)
                                         : core::setting(keys::kQVLMediaControlsTransformScale);
    spring([&] {
        // The transform first, so that the frame set next is what shows.
        for (const objc::Ref<UIView>& piece : pieces)
            objc::send(piece, sdk::setTransform, CGAffineTransformScale(CGAffineTransformIdentity, scale, scale));
        bool withNotifications = notificationsListed();
        for (size_t i = 0; i < std::size(kPieces); ++i) {
            const PiecePlacement& at = withNotifications ? kPieces[i].withNotifications : kPieces[i].plain;
            CGRect base = CGRectMake(core::setting(at.originX), core::setting(at.originY), core::setting(at.scaleX),
                                     kPieces[i].height);
            objc::send(pieces[i], sdk::setFrame, objc::send(self, msg::qvl_rectForItemInScreenBoundsWithBaseFrame, base));
        }
    });
}

// A settings change or a change of the notifications listed.
void updateNotificationRecieved(id self, SEL, id) {
    objc::send(self, sdk::setFrame, objc::send(self, sdk::frame));
    if (!removeVolumeIfAsked(self)) restoreVolume(self);
    objc::send(self, sdk::layoutSubviews);
}

// The base's fractions place the piece in the space the screen leaves
// around it; nothing is clamped.
CGRect rectForItemInScreenBoundsWithBaseFrame(id, SEL, CGRect base) {
    CGSize screen = screenBounds().size;
    double width = base.size.width * screen.width;
    return CGRectMake(base.origin.x * (screen.width - width), base.origin.y * (screen.height - base.size.height), width,
                      base.size.height);
}

// Both scales are fractions of the container's width, so the view keeps
// its aspect.
CGRect rectForMediaViewWithContainer(id, SEL, CGSize container) {
    bool with = notificationsListed();
    double scaleX = with ? core::setting(keys::kQVLMediaControlsScaleXWithNotifications) : core::setting(keys::kQVLMediaControlsScaleX);
    double scaleY = with ? core::setting(keys::kQVLMediaControlsScaleYWithNotifications) : core::setting(keys::kQVLMediaControlsScaleY);
    double originX = with ? core::setting(keys::kQVLMediaControlsOriginXWithNotifications) : core::setting(keys::kQVLMediaControlsOriginX);
    double originY = with ? core::setting(keys::kQVLMediaControlsOriginYWithNotifications) : core::setting(keys::kQVLMediaControlsOriginY);
    double width = container.width * scaleX, height = container.width * scaleY;
    return CGRectMake(originX * (container.width - width), originY * (container.height - height), width, height);
}

} // namespace

core::HookRows mediaControlsLayoutRows() {
    const char* view = host::kMPULockScreenMediaControlsView;
    return {
        core::HookRow::replace(view, host::msg::initLockScreenMediaControlsView, &initLockScreenMediaControlsView,
                               &originalInitLockScreenMediaControlsView),
        core::HookRow::replace(view, sdk::setAlpha, &setAlpha, &originalSetAlpha),
        core::HookRow::replace(view, sdk::didMoveToSuperview, &didMoveToSuperview, &originalDidMoveToSuperview),
        core::HookRow::replace(view, objc::msg::dealloc, &dealloc, &originalDealloc),
        core::HookRow::replace(view, sdk::setFrame, &setFrame, &originalSetFrame),
        core::HookRow::replace(view, sdk::layoutSubviews, &layoutSubviews, &originalLayoutSubviews),
        core::HookRow::add(view, msg::qvl_updateNotificationRecieved, &updateNotificationRecieved),
        core::HookRow::add(view, msg::qvl_rectForMediaViewWithContainer, &rectForMediaViewWithContainer),
        core::HookRow::add(view, msg::qvl_rectForItemInScreenBoundsWithBaseFrame, &rectForItemInScreenBoundsWithBaseFrame),
    };
}

} // namespace media
