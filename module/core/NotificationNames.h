#pragma once
// The local notifications the module posts and observes, and the keys of
// their user info. Posters and observers use these same constants; handlers
// that compare a notification's name compare it with them.

#include "foundation/NSString.h"

namespace core::notes {

// Posted by the module (default centre, no object).
inline constexpr NSStringConstant kQVLPrefsChanged{"kQVLPrefsChanged"};
inline constexpr NSStringConstant kQVLStateChanged{"kQVLStateChanged"};
inline constexpr NSStringConstant kQVLHasNotificationsChanged{"kQVLHasNotificationsChanged"};
inline constexpr NSStringConstant kQVLMediaVisibilityChanged{"kQVLMediaVisibilityChanged"};
inline constexpr NSStringConstant kQVLTodayViewVisibleChanged{"kQVLTodayViewVisibleChanged"};
inline constexpr NSStringConstant kQVLScreenOffChanged{"kQVLScreenOffChanged"};
inline constexpr NSStringConstant kQVLMediaResumed{"kQVLMediaResumed"};
inline constexpr NSStringConstant kQVLMediaArtworkChanged{"kQVLMediaArtworkChanged"};
inline constexpr NSStringConstant kQVLNowPlayingAppCrashed{"kQVLNowPlayingAppCrashed"};
inline constexpr NSStringConstant kQVLNowPlayingInfoChanged{"kQVLNowPlayingInfoChanged"};
// Observed, never posted by the module itself.
inline constexpr NSStringConstant kQVLMediaDidHide{"kQVLMediaDidHide"};
inline constexpr NSStringConstant kQVLCFWColorize{"kQVLCFWColorize"};
inline constexpr NSStringConstant kQVLCFWRevert{"kQVLCFWRevert"};

// User-info keys.
inline constexpr NSStringConstant kState{"kState"};
inline constexpr NSStringConstant kQVLTodayVisible{"kQVLTodayVisible"};
inline constexpr NSStringConstant kQVLMediaArtwork{"kQVLMediaArtwork"};
inline constexpr NSStringConstant kQVLIsArtworkFallBack{"kQVLIsArtworkFallBack"};

// From outside the module.
inline constexpr NSStringConstant kColorFlowColorization{"ColorFlowLockScreenColorizationNotification"};
inline constexpr NSStringConstant kColorFlowReversion{"ColorFlowLockScreenColorReversionNotification"};
inline constexpr NSStringConstant kHVWCityDidChange{"kHVWCityDidChange"};

} // namespace core::notes

namespace core::runtime {

// Keys of the runtime store; every value is a boxed number.
inline constexpr NSStringConstant kQVLHasNotifications{"kQVLHasNotifications"};
inline constexpr NSStringConstant kQVLIsShowingMediaControls{"kQVLIsShowingMediaControls"};
inline constexpr NSStringConstant kQVLTodayViewVisible{"kQVLTodayViewVisible"};
inline constexpr NSStringConstant kQVLScreenOff{"kQVLScreenOff"};
inline constexpr NSStringConstant kQVLState{"kQVLState"};

} // namespace core::runtime
