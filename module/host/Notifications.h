#pragma once
// The host's notification and widget views: short and long looks, their
// text area, widget cards and buttons, action buttons and the frosted
// materials behind them. Reached by class name, selector and
// instance-variable name, as on the device.

#include "objc/Message.h"
#include "quartz/CGGeometry.h"

class UIImage;
class UIView;

namespace host {

inline constexpr const char* kNCShortLookView = "NCShortLookView";
inline constexpr const char* kNCNotificationShortLookView = "NCNotificationShortLookView";
inline constexpr const char* kNCNotificationLongLookView = "NCNotificationLongLookView";
inline constexpr const char* kNCNotificationContentView = "NCNotificationContentView";
inline constexpr const char* kNCNotificationListCellActionButton = "NCNotificationListCellActionButton";
inline constexpr const char* kNCMaterialView = "NCMaterialView";
inline constexpr const char* kUIBackdropView = "_UIBackdropView";
inline constexpr const char* kWGWidgetShortLookView = "WGWidgetShortLookView";
inline constexpr const char* kWGShortLookStyleButton = "WGShortLookStyleButton";
inline constexpr const char* kWGWidgetListFooterView = "WGWidgetListFooterView";
inline constexpr const char* kWGWidgetAttributionView = "WGWidgetAttributionView";

// The material the module takes every backdrop from.
inline constexpr unsigned long kBackdropMaterialStyle = 2;

namespace msg {

using objc::id;
using objc::Message;
using objc::Object;
using objc::Ref;

// Short looks (notification banners and widget cards).
inline const Message<Ref<Object>(id)> initWithMaterialSettings{"initWithMaterialSettings:"};
inline const Message<Ref<Object>()> icon{"icon"};
inline const Message<void(UIImage*)> setIcon{"setIcon:"};
inline const Message<Ref<Object>()> title{"title"};
inline const Message<Ref<Object>()> backgroundView{"backgroundView"};
inline const Message<void(UIView*)> setBackgroundView{"setBackgroundView:"};
inline const Message<void()> configureHeaderOverlayViewIfNecessary{"_configureHeaderOverlayViewIfNecessary"};
inline const Message<void()> configureMainOverlayViewIfNecessary{"_configureMainOverlayViewIfNecessary"};
inline const Message<void()> configureBackgroundViewIfNecessary{"_configureBackgroundViewIfNecessary"};
inline const Message<void()> configureNotificationContentViewIfNecessary{"_configureNotificationContentViewIfNecessary"};
inline const Message<Ref<Object>()> notificationContentView{"_notificationContentView"};
inline const Message<bool()> isHeaderHidden{"isHeaderHidden"};
// Sent by the host to a cell or button before it joins its superview; not
// UIView's willMoveToSuperview:, which takes the new superview.
inline const Message<void()> willMoveToSuperview{"willMoveToSuperview"};

// Long looks.
inline const Message<void()> configureHeaderClippingViewIfNecessary{"_configureHeaderClippingViewIfNecessary"};
inline const Message<void()> configureHeaderContentViewIfNecessary{"_configureHeaderContentViewIfNecessary"};

// The text area, its six labels in the order they are coloured, and its
// insets.
inline const Message<Ref<Object>()> primaryLabel{"_primaryLabel"};
inline const Message<Ref<Object>()> outgoingPrimaryLabel{"_outgoingPrimaryLabel"};
inline const Message<Ref<Object>()> primarySubtitleLabel{"_primarySubtitleLabel"};
inline const Message<Ref<Object>()> outgoingPrimarySubtitleLabel{"_outgoingPrimarySubtitleLabel"};
inline const Message<Ref<Object>()> secondaryLabel{"_secondaryLabel"};
inline const Message<Ref<Object>()> outgoingSecondaryLabel{"_outgoingSecondaryLabel"};
inline const Message<UIEdgeInsets()> contentInsetsForShortLook{"_contentInsetsForShortLook"};

// Action buttons.
inline const Message<Ref<Object>()> customBackgroundView{"customBackgroundView"};
inline const Message<void(UIView*)> setCustomBackgroundView{"setCustomBackgroundView:"};

// Materials.
inline const Message<Ref<Object>(unsigned long)> materialViewWithStyleOptions{"materialViewWithStyleOptions:"};  // class side
inline const Message<Ref<Object>()> colorTintView{"colorTintView"};

// Widgets.
inline const Message<bool()> isShowingMoreContent{"isShowingMoreContent"};
inline const Message<void(bool)> setShowingMoreContent{"setShowingMoreContent:"};
inline const Message<void()> layoutTitleLabel{"_layoutTitleLabel"};
inline const Message<void(double)> setBackgroundViewCornerRadius{"_setBackgroundViewCornerRadius:"};
inline const Message<void()> configureMaskIfNecessary{"_configureMaskIfNecessary"};
inline const Message<Ref<Object>(id)> initWithWidgetAttributedString{"initWithWidgetAttributedString:"};

} // namespace msg
} // namespace host
