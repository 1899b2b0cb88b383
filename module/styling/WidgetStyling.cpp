#include "styling/WidgetStyling.h"

#include "core/Settings.h"
#include "foundation/NSArray.h"
#include "foundation/NSNumber.h"
#include "host/Notifications.h"
#include "objc/KeyValue.h"
#include "styling/CellStyle.h"
#include "styling/NotificationCells.h"
#include "styling/StylingProperties.h"
#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIKitMessages.h"

namespace styling {

using objc::id;
using objc::Object;
using objc::Ref;
using objc::SEL;
using objc::send;
namespace keys = core::keys;

namespace {

constexpr double kLongPressSeconds = 0.25;
constexpr CGSize kStyleButtonSize{359, 48};
constexpr double kStyleButtonCornerRadius = 13;
constexpr CGSize kFooterSize{359, 56};
constexpr double kFooterEditButtonHeight = 48;

void roundBackdrop(Object* view) {
    Ref<CALayer> layer = send(view, sdk::layer);
    send(layer, sdk::setCornerRadius, kStyleButtonCornerRadius);
    send(layer, sdk::setMasksToBounds, true);
}

// WGWidgetShortLookView: coloured as a banner is, without an active tint.

substrate::Slot<void()> originalWidgetConfigureHeaderOverlay;
substrate::Slot<void()> originalWidgetConfigureMainOverlay;
substrate::Slot<void(UIView*)> originalWidgetSetBackgroundView;
substrate::Slot<void()> originalWidgetConfigureBackground;
substrate::Slot<void()> originalWidgetDidMoveToSuperview;  // kept, never called

void widgetConfigureHeaderOverlay(id self, SEL cmd) {
    originalWidgetConfigureHeaderOverlay(self, cmd);
    if (core::moduleEnabled()) colorPrivateView(self, "_headerOverlayView", headerStripColor(self).get());
}

void widgetConfigureMainOverlay(id self, SEL cmd) {
    originalWidgetConfigureMainOverlay(self, cmd);
    if (core::moduleEnabled()) colorPrivateView(self, "_mainOverlayView", bodyOverlayColor(self).color.get());
}

void widgetSetBackgroundView(id self, SEL cmd, UIView* offered) {
    if (!core::moduleEnabled()) return originalWidgetSetBackgroundView(self, cmd, offered);
    if (replaceWithBackdrop(self, cmd, originalWidgetSetBackgroundView, "backgroundView")) send(self, msg::updateBlur);
}

void widgetConfigureBackground(id self, SEL cmd) {
    originalWidgetConfigureBackground(self, cmd);
    send(self, msg::updateBlur);
}

// The module's recogniser is the one whose delegate is the card.
bool carriesLongPress(id card) {
    Ref<NSArray> recognizers = send(card, sdk::gestureRecognizers);
    if (!recognizers) return false;
    for (const Ref<Object>& recognizer : recognizers->items())
        if (objc::isKindOf(recognizer.get(), UILongPressGestureRecognizer::staticClass()) &&
            send(recognizer, sdk::delegate).get() == card)
            return true;
    return false;
}

// Replaces the host's own long press; a card that moves again keeps its
// one recogniser, so a press toggles once.
void widgetDidMoveToSuperview(id self, SEL) {
    if (carriesLongPress(self)) return;
    Ref<UIGestureRecognizer> press = send(send(UILongPressGestureRecognizer::staticClass(), objc::msg::alloc),
                                          sdk::initWithTargetAction, self, msg::handleLongPress.sel());
    send(press, sdk::setDelegate, self);
    send(press, sdk::setMinimumPressDuration, kLongPressSeconds);
    send(self, sdk::addGestureRecognizer, press.get());
}

void handleLongPress(id self, SEL, id recognizer) {
    if (send(recognizer, sdk::gestureState) != UIGestureRecognizerStateBegan) return;
    send(self, host::msg::setShowingMoreContent, !send(self, host::msg::isShowingMoreContent));
}

// WGShortLookStyleButton

substrate::Slot<void()> originalButtonLayoutTitleLabel;
substrate::Slot<CGSize(CGSize)> originalButtonSizeThatFits;
substrate::Slot<void(double)> originalButtonSetBackgroundViewCornerRadius;
substrate::Slot<void()> originalButtonConfigureMask;
substrate::Slot<void(UIView*)> originalButtonSetBackgroundView;
substrate::Slot<void()> originalButtonConfigureBackground;
substrate::Slot<void()> originalButtonDealloc;
substrate::Slot<void()> originalButtonWillMoveToSuperview;  // kept, never called

// The label is framed in place; storing it back under its own key would
// change nothing (departs: see docs/DEPARTURES.md).
void buttonLayoutTitleLabel(id self, SEL cmd) {
    originalButtonLayoutTitleLabel(self, cmd);
    if (!core::moduleEnabled()) return;
    CGRect bounds = send(self, sdk::bounds);
    objc::setValueForKey(self, NSNumber::withDouble(bounds.size.width).get(), "_dimension");
    send(objc::valueForKey(self, "_titleLabel"), sdk::setFrame, bounds);
}

CGSize buttonSizeThatFits(id self, SEL cmd, CGSize size) {
    return core::moduleEnabled() ? kStyleButtonSize : originalButtonSizeThatFits(self, cmd, size);
}

void buttonSetBackgroundViewCornerRadius(id self, SEL cmd, double radius) {
    bool enabled = core::moduleEnabled();
    originalButtonSetBackgroundViewCornerRadius(self, cmd, enabled ? kStyleButtonCornerRadius : radius);
    if (!enabled) return;
    if (Ref<Object> background = send(self, msg::background)) roundBackdrop(background.get());
}

void buttonConfigureMask(id self, SEL cmd) {
    originalButtonConfigureMask(self, cmd);
    if (core::moduleEnabled()) send(send(self, sdk::layer), sdk::setCornerRadius, kStyleButtonCornerRadius);
}

void buttonSetBackgroundView(id self, SEL cmd, UIView* offered) {
    if (!core::moduleEnabled()) return originalButtonSetBackgroundView(self, cmd, offered);
    replaceWithBackdrop(self, cmd, originalButtonSetBackgroundView, "backgroundView");
}

// A button that keeps its background to itself gets the module's backdrop
// behind everything else instead.
void buttonConfigureBackground(id self, SEL cmd) {
    originalButtonConfigureBackground(self, cmd);
    if (objc::respondsTo(self, host::msg::backgroundView)) {
        if (!send(self, host::msg::backgroundView)) send(self, host::msg::setBackgroundView, nullptr);
    } else {
        if (!core::moduleEnabled() || isBackdrop(send(self, msg::background).get())) return;
        send(objc::valueForKey(self, "_backgroundView"), sdk::removeFromSuperview);
        Ref<UIView> backdrop = makeBackdrop();
        send(self, msg::setBackground, backdrop.get());
        roundBackdrop(backdrop.get());
        send(self, sdk::insertSubviewAtIndex, backdrop.get(), 0L);
    }
    send(self, msg::updateBlur);
}

void buttonWillMoveToSuperview(id self, SEL) { observeSettings(self, msg::updateBlur.sel()); }

void buttonUpdateBlur(id self, SEL) {
    if (objc::respondsTo(self, host::msg::backgroundView)) tintBackdrop(send(self, host::msg::backgroundView).get());
    else tintBackdrop(send(self, msg::background).get());
}

// NCNotificationListCellActionButton: restyled whether or not the module is
// enabled.

substrate::Slot<void(UIView*)> originalActionSetCustomBackgroundView;
substrate::Slot<void(UIView*)> originalActionSetBackgroundView;
substrate::Slot<void()> originalActionConfigureBackground;
substrate::Slot<void()> originalActionDealloc;
substrate::Slot<void()> originalActionWillMoveToSuperview;  // kept, never called

void actionSetCustomBackgroundView(id self, SEL cmd, UIView*) {
    if (replaceWithBackdrop(self, cmd, originalActionSetCustomBackgroundView, "customBackgroundView"))
        send(self, msg::updateBlur);
}

void actionSetBackgroundView(id self, SEL cmd, UIView*) {
    if (replaceWithBackdrop(self, cmd, originalActionSetBackgroundView, "backgroundView")) send(self, msg::updateBlur);
}

void actionConfigureBackground(id self, SEL cmd) {
    originalActionConfigureBackground(self, cmd);
    send(self, msg::updateBlur);
}

void actionUpdateBlur(id self, SEL) {
    tintBackdrop(send(self, host::msg::backgroundView).get());
    tintBackdrop(send(self, host::msg::customBackgroundView).get());
}

// WGWidgetListFooterView

substrate::Slot<CGSize(CGSize)> originalFooterSizeThatFits;
substrate::Slot<void()> originalFooterLayoutSubviews;

CGSize footerSizeThatFits(id self, SEL cmd, CGSize size) {
    return core::moduleEnabled() ? kFooterSize : originalFooterSizeThatFits(self, cmd, size);
}

// The edit button across the top, the new-widgets button in the middle.
void footerLayoutSubviews(id self, SEL cmd) {
    originalFooterLayoutSubviews(self, cmd);
    if (!core::moduleEnabled()) return;
    CGRect bounds = send(self, sdk::bounds);
    send(objc::valueForKey(self, "_editButton"), sdk::setFrame,
         CGRectMake(0, 0, bounds.size.width, kFooterEditButtonHeight));
    send(objc::valueForKey(self, "_newWidgetsButton"), sdk::setCenter,
         CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
}

// WGWidgetAttributionView

substrate::Slot<Ref<Object>(id)> originalAttributionInit;

Ref<Object> attributionInit(id self, SEL cmd, id attributedString) {
    return originalAttributionInit(self, cmd, core::moduleEnabled() ? nullptr : attributedString);
}

} // namespace

core::HookRows widgetRows() {
    using core::HookRow;
    const char* card = host::kWGWidgetShortLookView;
    const char* button = host::kWGShortLookStyleButton;
    const char* action = host::kNCNotificationListCellActionButton;
    const char* footer = host::kWGWidgetListFooterView;
    core::HookRows rows{
        HookRow::replace(card, host::msg::configureHeaderOverlayViewIfNecessary, &widgetConfigureHeaderOverlay,
                         &originalWidgetConfigureHeaderOverlay),
        HookRow::replace(card, host::msg::configureMainOverlayViewIfNecessary, &widgetConfigureMainOverlay,
                         &originalWidgetConfigureMainOverlay),
        HookRow::replace(card, host::msg::setBackgroundView, &widgetSetBackgroundView, &originalWidgetSetBackgroundView),
        HookRow::replace(card, host::msg::configureBackgroundViewIfNecessary, &widgetConfigureBackground,
                         &originalWidgetConfigureBackground),
        HookRow::replace(card, sdk::didMoveToSuperview, &widgetDidMoveToSuperview, &originalWidgetDidMoveToSuperview),
        HookRow::add(card, msg::handleLongPress, &handleLongPress),

        HookRow::replace(button, host::msg::layoutTitleLabel, &buttonLayoutTitleLabel, &originalButtonLayoutTitleLabel),
        HookRow::replace(button, sdk::sizeThatFits, &buttonSizeThatFits, &originalButtonSizeThatFits),
        HookRow::replace(button, host::msg::setBackgroundViewCornerRadius, &buttonSetBackgroundViewCornerRadius,
                         &originalButtonSetBackgroundViewCornerRadius),
        HookRow::replace(button, host::msg::configureMaskIfNecessary, &buttonConfigureMask, &originalButtonConfigureMask),
        HookRow::replace(button, host::msg::setBackgroundView, &buttonSetBackgroundView, &originalButtonSetBackgroundView),
        HookRow::replace(button, host::msg::configureBackgroundViewIfNecessary, &buttonConfigureBackground,
                         &originalButtonConfigureBackground),
        HookRow::replace(button, host::msg::willMoveToSuperview, &buttonWillMoveToSuperview,
                         &originalButtonWillMoveToSuperview),
        HookRow::replace(button, objc::msg::dealloc, &deallocObserving<&originalButtonDealloc>, &originalButtonDealloc),
        HookRow::add(button, msg::updateBlur, &buttonUpdateBlur),
    };
    core::append(rows, styleButtonPropertyRows());
    core::append(rows, {
        HookRow::replace(action, host::msg::setCustomBackgroundView, &actionSetCustomBackgroundView,
                         &originalActionSetCustomBackgroundView),
        HookRow::replace(action, host::msg::setBackgroundView, &actionSetBackgroundView, &originalActionSetBackgroundView),
        HookRow::replace(action, host::msg::configureBackgroundViewIfNecessary, &actionConfigureBackground,
                         &originalActionConfigureBackground),
        HookRow::replace(action, host::msg::willMoveToSuperview, &buttonWillMoveToSuperview,
                         &originalActionWillMoveToSuperview),
        HookRow::replace(action, objc::msg::dealloc, &deallocObserving<&originalActionDealloc>, &originalActionDealloc),
        HookRow::add(action, msg::updateBlur, &actionUpdateBlur),

        HookRow::replace(footer, sdk::sizeThatFits, &footerSizeThatFits, &originalFooterSizeThatFits),
        HookRow::replace(footer, sdk::layoutSubviews, &footerLayoutSubviews, &originalFooterLayoutSubviews),

        HookRow::replace(host::kWGWidgetAttributionView, host::msg::initWithWidgetAttributedString, &attributionInit,
                         &originalAttributionInit),
    });
    return rows;
}

} // namespace styling
