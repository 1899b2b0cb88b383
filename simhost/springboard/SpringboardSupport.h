#pragma once
// Small builders the springboard classes share: labels in the system font,
// the wallpaper, the page control and the charging view, the host's clock
// text, and the device paths of the images the host ships.

#include "uikit/UIFont.h"
#include "uikit/UIView.h"

#include <optional>
#include <string>
#include <string_view>

class UIColor;
class UIImage;
class UILabel;

namespace springboard {

// A label in the system font; a null colour keeps the label's default.
objc::Ref<UILabel> makeLabel(std::string_view text, double pointSize, UIColor* color,
                             double weight = UIFontWeightRegular);

// The lock screen's wallpaper (the device's wallpaper file, or a plain
// dark fill when the device has none).
objc::Ref<UIView> makeWallpaperView();

// Replaces the background view that `owner` keeps in `slot`: the old one
// leaves, the new one fills the owner at the back of its subviews.
void replaceBackgroundView(UIView* owner, objc::Ref<UIView>& slot, UIView* view);
// The current local time in the host's time zone and locale, formatted
// with a date pattern.
std::string formatNow(std::string_view pattern);

// "YYYY-MM-DD HH:MM:SS" as local time in a time zone, in seconds since
// 1970; nothing when the text is not such a time.
std::optional<double> parseLocalTime(std::string_view text, std::string_view timeZone);

// The host's icon for an application (drawn once per name, so every
// notification of one application carries the same picture).
objc::Ref<UIImage> applicationIcon(std::string_view applicationName);

inline constexpr const char* kWallpaperPath = "/var/mobile/Library/SpringBoard/LockBackground.png";

} // namespace springboard
