#include "styling/NotificationCells.h"

#include "core/Settings.h"
#include "host/Notifications.h"
#include "objc/KeyValue.h"
#include "styling/CellStyle.h"
#include "styling/StylingProperties.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIImageView.h"
#include "uikit/UIKitMessages.h"
#include "visual/LegibleColor.h"

#include <algorithm>

namespace styling {

using objc::id;
using objc::Object;
using objc::Ref;
using objc::SEL;
using objc::send;
namespace keys = core::keys;

namespace {

constexpr double kRemovedHeaderCornerRadius = 13;
constexpr double kRemovedHeaderRightInset = 36;
constexpr double kAltIconCenterX = 18;

Ref<UIColor> white(double white, double alpha) {
    return send(UIColor::staticClass(), sdk::colorWithWhiteAlpha, white, alpha);
}
Ref<UIColor> clear() { return send(UIColor::staticClass(), sdk::clearColor); }
Ref<UIColor> withAlpha(UIColor* color, double alpha) { return send(color, sdk::colorWithAlphaComponent, alpha); }

// The six labels of a text area, in the order they are coloured.
void colorTextArea(Object* content, UIColor* color) {
    for (const auto* label : {&host::msg::primaryLabel, &host::msg::outgoingPrimaryLabel, &host::msg::primarySubtitleLabel,
                              &host::msg::outgoingPrimarySubtitleLabel, &host::msg::secondaryLabel,
                              &host::msg::outgoingSecondaryLabel})
        send(send(content, *label), sdk::setTextColor, color);
}

// NCShortLookView

substrate::Slot<Ref<Object>(id)> originalInitWithMaterialSettings;
substrate::Slot<void()> originalShortLookDealloc;
substrate::Slot<void(UIImage*)> originalSetIcon;
// Kept, never called: these two replacements answer in the host's place.
substrate::Slot<void()> originalShortLookWillMoveToSuperview;
substrate::Slot<bool()> originalIsHeaderHidden;

Ref<Object> initWithMaterialSettings(id self, SEL cmd, id settings) {
    Ref<Object> result = originalInitWithMaterialSettings(self, cmd, settings);
    if (result.get() == self && objc::respondsTo(self, host::msg::notificationContentView))
        send(self, msg::setContentPointer, send(self, host::msg::notificationContentView).get());
    return result;
}

// The host's implementation is not called: the module owns this moment.
void shortLookWillMoveToSuperview(id self, SEL) {
    observeSettings(self, msg::updateCell.sel());
    send(self, msg::updateBlur);
}

void setIcon(id self, SEL cmd, UIImage* icon) {
    originalSetIcon(self, cmd, icon);
    send(self, msg::setIconAlt, icon);
    send(self, msg::updateCell);
    if (!core::setting(keys::kQVLCellHeadersRemoved) || !objc::respondsTo(self, host::msg::notificationContentView)) return;
    Ref<Object> content = send(self, host::msg::notificationContentView);
    send(self, msg::setContentPointer, content.get());
    send(content, msg::setAltIcon, icon);
}

// Answers from the setting alone, whatever the host would say.
bool isHeaderHidden(id self, SEL) {
    if (!core::setting(keys::kQVLCellHeadersRemoved)) return false;
    Ref<CALayer> layer = send(self, sdk::layer);
    send(layer, sdk::setCornerRadius, kRemovedHeaderCornerRadius);
    send(layer, sdk::setMasksToBounds, true);
    return true;
}

void updateCell(id self, SEL) {
    send(self, host::msg::configureHeaderOverlayViewIfNecessary);
    send(self, host::msg::configureMainOverlayViewIfNecessary);
    send(self, msg::updateBlur);
}

void shortLookUpdateBlur(id self, SEL) { tintBackdrop(send(self, host::msg::backgroundView).get()); }

Ref<UIColor> dominantColorForIcon(id self, SEL) {
    return iconColor(send(self, msg::iconAlt).get(), send(self, host::msg::title).get());
}

// NCNotificationShortLookView

substrate::Slot<void()> originalBannerConfigureHeaderOverlay;
substrate::Slot<void()> originalBannerConfigureMainOverlay;
substrate::Slot<void()> originalBannerConfigureContent;
substrate::Slot<void(UIView*)> originalBannerSetBackgroundView;
substrate::Slot<void()> originalBannerConfigureBackground;
substrate::Slot<void()> originalBannerLayoutSubviews;

void bannerConfigureHeaderOverlay(id self, SEL cmd) {
    originalBannerConfigureHeaderOverlay(self, cmd);
    if (core::moduleEnabled()) colorPrivateView(self, "_headerOverlayView", headerStripColor(self).get());
}

void bannerConfigureMainOverlay(id self, SEL cmd) {
    originalBannerConfigureMainOverlay(self, cmd);
    if (!core::moduleEnabled()) return;
    BodyOverlayColor overlay = bodyOverlayColor(self);
    if (overlay.chosen) send(self, msg::setActiveTint, overlay.color.get());
    colorPrivateView(self, "_mainOverlayView", overlay.color.get());
}

// The text colour follows its own settings, master switch or not.
void bannerConfigureContent(id self, SEL cmd) {
    originalBannerConfigureContent(self, cmd);
    Ref<Object> content = send(self, msg::contentPointer);
    if (!content) return;
    Ref<UIColor> tint = objc::dynamic_ref_cast<UIColor>(send(self, msg::activeTint));
    if (!tint) tint = core::setting(keys::kQVLCellBackgroundBlurDisabled) ? core::setting(keys::kQVLCellBlurCustomColor)
                                                                         : white(1, 1);
    Ref<UIColor> text = core::setting(keys::kQVLNotificationCellLegibleTextColor)
                            ? visual::legibleColorForColor(tint.get())
                            : core::setting(keys::kQVLNotificationCellTextColor);
    colorTextArea(content.get(), text.get());
}

void bannerSetBackgroundView(id self, SEL cmd, UIView* offered) {
    if (!core::moduleEnabled()) return originalBannerSetBackgroundView(self, cmd, offered);
    if (core::setting(keys::kQVLCellBackgroundBlurDisabled)) {
        send(send(self, host::msg::backgroundView), sdk::removeFromSuperview);
        return;
    }
    if (replaceWithBackdrop(self, cmd, originalBannerSetBackgroundView, "backgroundView")) send(self, msg::updateBlur);
}

void bannerConfigureBackground(id self, SEL cmd) {
    originalBannerConfigureBackground(self, cmd);
    send(self, msg::updateBlur);
}

// The overlay colour is applied again after every layout pass.
void bannerLayoutSubviews(id self, SEL cmd) {
    originalBannerLayoutSubviews(self, cmd);
    send(self, host::msg::configureMainOverlayViewIfNecessary);
}

// NCNotificationLongLookView: none of these looks at the master switch.

substrate::Slot<void()> originalLongLookConfigureHeaderClipping;
substrate::Slot<void()> originalLongLookConfigureHeaderContent;
substrate::Slot<void()> originalLongLookConfigureContent;

Ref<UIColor> longLookIconColor(id self) {
    return iconColor(send(self, host::msg::icon).get(), send(self, host::msg::title).get());
}

void longLookConfigureHeaderClipping(id self, SEL cmd) {
    originalLongLookConfigureHeaderClipping(self, cmd);
    if (core::setting(keys::kQVLNotificationCellLongLookHeadersColored))
        colorPrivateView(self, "_headerClippingView", longLookIconColor(self).get());
}

void longLookConfigureHeaderContent(id self, SEL cmd) {
    originalLongLookConfigureHeaderContent(self, cmd);
    if (!core::setting(keys::kQVLNotificationCellLongLookHeadersColored)) return;
    Ref<Object> header = objc::valueForKey(self, "_headerContentView");
    if (!header) return;
    send(objc::valueForKey(header.get(), "_titleLabel"), sdk::setTextColor,
         visual::legibleColorForColor(longLookIconColor(self).get()).get());
}

void longLookConfigureContent(id self, SEL cmd) {
    originalLongLookConfigureContent(self, cmd);
    Ref<Object> body = objc::valueForKey(self, "_notificationContentView");
    if (!body) return;
    Ref<UIColor> background = send(body, sdk::backgroundColor);
    if (core::setting(keys::kQVLNotificationCellLongLookBackgroundColored)) {
        background = longLookIconColor(self);
        send(body, sdk::setBackgroundColor, background.get());
    }
    Ref<UIColor> text = core::setting(keys::kQVLNotificationCellLongLookLegibleLabels)
                            ? visual::legibleColorForColor(background.get())
                            : core::setting(keys::kQVLNotificationCellLongLookTextColor);
    colorTextArea(body.get(), text.get());
}

// NCNotificationContentView

substrate::Slot<UIEdgeInsets()> originalContentInsets;
substrate::Slot<void()> originalContentLayoutSubviews;

// Room on the right when the header, and so the date, is gone.
UIEdgeInsets contentInsetsForShortLook(id self, SEL cmd) {
    UIEdgeInsets insets = originalContentInsets(self, cmd);
    if (!core::setting(keys::kQVLCellHeadersRemoved)) return insets;
    insets.right = kRemovedHeaderRightInset;
    // The icon moves into the text area, centred at kAltIconCenterX: the
    // text starts right of its column, where the host's own inset would
    // run the first letters under it (departs: see docs/DEPARTURES.md).
    insets.left = std::max(insets.left, 2 * kAltIconCenterX);
    return insets;
}

void setAltIcon(id self, SEL, UIImage* image) {
    if (Ref<Object> view = send(self, msg::altIconView)) {
        send(view, sdk::setImage, image);
        return;
    }
    Ref<UIImageView> view = send(send(UIImageView::staticClass(), objc::msg::alloc), sdk::initWithImage, image);
    send(self, msg::setAltIconView, view.get());
    send(self, sdk::addSubview, static_cast<UIView*>(view.get()));
}

void contentLayoutSubviews(id self, SEL cmd) {
    originalContentLayoutSubviews(self, cmd);
    Ref<Object> icon = send(self, msg::altIconView);
    if (!icon) return;
    // The middle of the text area's frame in its superview, as the cell
    // places it, not of its own bounds.
    CGRect frame = send(self, sdk::frame);
    send(icon, sdk::setCenter, CGPointMake(kAltIconCenterX, CGRectGetMidY(frame)));
}

} // namespace

Ref<UIColor> headerStripColor(Object* look) {
    if (core::setting(keys::kQVLCellHeadersDisabled)) return clear();
    if (core::setting(keys::kQVLCellHeadersColored))
        return withAlpha(send(look, msg::dominantColorForIcon).get(), core::setting(keys::kQVLCellHeadersAlpha));
    return white(1.0, 0.35);
}

BodyOverlayColor bodyOverlayColor(Object* look) {
    if (core::setting(keys::kQVLCellBackgroundDisabled)) return {clear(), true};
    if (core::setting(keys::kQVLCellBackgroundColored))
        return {withAlpha(send(look, msg::dominantColorForIcon).get(), core::setting(keys::kQVLCellBackgroundAlpha)), true};
    return {white(0.95, 0.2), false};
}

void colorPrivateView(Object* owner, const char* ivarName, UIColor* color) {
    send(objc::valueForKey(owner, ivarName), sdk::setBackgroundColor, color);
}

core::HookRows longLookRows() {
    const char* cls = host::kNCNotificationLongLookView;
    return {
        core::HookRow::replace(cls, host::msg::configureHeaderClippingViewIfNecessary, &longLookConfigureHeaderClipping,
                               &originalLongLookConfigureHeaderClipping),
        core::HookRow::replace(cls, host::msg::configureHeaderContentViewIfNecessary, &longLookConfigureHeaderContent,
                               &originalLongLookConfigureHeaderContent),
        core::HookRow::replace(cls, host::msg::configureNotificationContentViewIfNecessary, &longLookConfigureContent,
                               &originalLongLookConfigureContent),
    };
}

core::HookRows shortLookRows() {
    const char* cls = host::kNCShortLookView;
    core::HookRows rows{
        core::HookRow::replace(cls, host::msg::initWithMaterialSettings, &initWithMaterialSettings,
                               &originalInitWithMaterialSettings),
        core::HookRow::replace(cls, host::msg::willMoveToSuperview, &shortLookWillMoveToSuperview,
                               &originalShortLookWillMoveToSuperview),
        core::HookRow::replace(cls, objc::msg::dealloc, &deallocObserving<&originalShortLookDealloc>, &originalShortLookDealloc),
        core::HookRow::replace(cls, host::msg::setIcon, &setIcon, &originalSetIcon),
        core::HookRow::replace(cls, host::msg::isHeaderHidden, &isHeaderHidden, &originalIsHeaderHidden),
        core::HookRow::add(cls, msg::updateCell, &updateCell),
        core::HookRow::add(cls, msg::updateBlur, &shortLookUpdateBlur),
        core::HookRow::add(cls, msg::dominantColorForIcon, &dominantColorForIcon),
    };
    core::append(rows, shortLookViewPropertyRows());
    return rows;
}

core::HookRows notificationShortLookRows() {
    const char* cls = host::kNCNotificationShortLookView;
    core::HookRows rows{
        core::HookRow::replace(cls, host::msg::configureHeaderOverlayViewIfNecessary, &bannerConfigureHeaderOverlay,
                               &originalBannerConfigureHeaderOverlay),
        core::HookRow::replace(cls, host::msg::configureMainOverlayViewIfNecessary, &bannerConfigureMainOverlay,
                               &originalBannerConfigureMainOverlay),
        core::HookRow::replace(cls, host::msg::configureNotificationContentViewIfNecessary, &bannerConfigureContent,
                               &originalBannerConfigureContent),
        core::HookRow::replace(cls, host::msg::setBackgroundView, &bannerSetBackgroundView, &originalBannerSetBackgroundView),
        core::HookRow::replace(cls, host::msg::configureBackgroundViewIfNecessary, &bannerConfigureBackground,
                               &originalBannerConfigureBackground),
        core::HookRow::replace(cls, sdk::layoutSubviews, &bannerLayoutSubviews, &originalBannerLayoutSubviews),
    };
    core::append(rows, notificationShortLookViewPropertyRows());
    return rows;
}

core::HookRows contentViewRows() {
    const char* cls = host::kNCNotificationContentView;
    core::HookRows rows{
        core::HookRow::replace(cls, host::msg::contentInsetsForShortLook, &contentInsetsForShortLook, &originalContentInsets),
        core::HookRow::replace(cls, sdk::layoutSubviews, &contentLayoutSubviews, &originalContentLayoutSubviews),
        core::HookRow::add(cls, msg::setAltIcon, &setAltIcon),
    };
    core::append(rows, contentViewPropertyRows());
    return rows;
}

} // namespace styling
