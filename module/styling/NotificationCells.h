#pragma once
// Notification cells on the lock screen: every short look remembers its
// application icon, follows the settings and may lose its header; a
// banner's header strip and body overlay take fixed or icon colours over a
// tinted backdrop, and its text a fixed or legible colour; an expanded
// notification takes the icon's colour; the text area shows the icon when
// headers are removed.

#include "core/HookRow.h"
#include "uikit/UIColor.h"
#include "uikit/UIImage.h"

namespace styling {

namespace msg {
// Added to NCShortLookView, so banners and widget cards answer them.
inline const objc::Message<void()> updateCell{"updateCell"};
inline const objc::Message<void()> updateBlur{"updateBlur"};  // the widget buttons' too
inline const objc::Message<objc::Ref<UIColor>()> dominantColorForIcon{"dominantColorForIcon"};
// Added to NCNotificationContentView.
inline const objc::Message<void(UIImage*)> setAltIcon{"setAltIcon:"};
} // namespace msg

// The colours a short look's header strip and body overlay take from the
// settings, banners and widget cards alike.
objc::Ref<UIColor> headerStripColor(objc::Object* look);
struct BodyOverlayColor {
    objc::Ref<UIColor> color;
    bool chosen = false;  // the settings asked for clear or the icon's colour, not the default
};
BodyOverlayColor bodyOverlayColor(objc::Object* look);
// Sets the background colour of the look's private view `ivarName`.
void colorPrivateView(objc::Object* owner, const char* ivarName, UIColor* color);

// The rows of each class, in installation order.
core::HookRows longLookRows();
core::HookRows shortLookRows();
core::HookRows notificationShortLookRows();
core::HookRows contentViewRows();

} // namespace styling
