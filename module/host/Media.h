#pragma once
// The host's media classes the module changes or reads: the dashboard's
// content and now-playing controllers, the media controller, and the
// lock-screen media controls with their pieces and transport buttons, and
// the now-playing artwork view with the dashboard view that holds it.
// Reached by class name, selector and instance-variable name.

#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "objc/Message.h"

class UIButton;
class UIColor;
class UIImage;
class UISlider;

namespace host {

inline constexpr const char* kSBDashBoardMainPageContentViewController = "SBDashBoardMainPageContentViewController";
inline constexpr const char* kSBDashBoardNowPlayingViewController = "SBDashBoardNowPlayingViewController";
inline constexpr const char* kSBMediaController = "SBMediaController";
inline constexpr const char* kMPULockScreenMediaControlsView = "MPULockScreenMediaControlsView";
inline constexpr const char* kMPUTransportControlsView = "MPUTransportControlsView";
inline constexpr const char* kMPUTransportButton = "MPUTransportButton";
inline constexpr const char* kMPUTransportControl = "MPUTransportControl";
inline constexpr const char* kMPUMediaControlsVolumeView = "MPUMediaControlsVolumeView";
inline constexpr const char* kMPUNowPlayingTitlesView = "MPUNowPlayingTitlesView";
inline constexpr const char* kMPUChronologicalProgressView = "MPUChronologicalProgressView";
inline constexpr const char* kMPUNowPlayingArtworkView = "MPUNowPlayingArtworkView";
inline constexpr const char* kSBDashBoardMediaArtworkView = "SBDashBoardMediaArtworkView";

// The content controller's now-playing state before the change it is told
// of (a long).
inline constexpr const char* kNowPlayingStateIvar = "_nowPlayingState";

// The media controls' four pieces and the host's layout interpolators.
inline constexpr const char* kTimeViewIvar = "_timeView";
inline constexpr const char* kTitlesViewIvar = "_titlesView";
inline constexpr const char* kTransportControlsIvar = "_transportControls";
inline constexpr const char* kVolumeViewIvar = "_volumeView";
inline constexpr const char* kTopMarginLayoutInterpolatorIvar = "_topMarginLayoutInterpolator";
inline constexpr const char* kBottomMarginLayoutInterpolatorIvar = "_bottomMarginLayoutInterpolator";
inline constexpr const char* kHorizontalMarginLayoutInterpolatorIvar = "_horizontalMarginLayoutInterpolator";

// The artwork view's image view and the image it shows while the item has
// no artwork.
inline constexpr const char* kArtworkImageViewIvar = "_artworkImageView";
inline constexpr const char* kPlaceholderImageIvar = "_placeholderImage";

// The progress slider's thumb shown while scrubbing.
inline constexpr const char* kMagnifiedThumbViewIvar = "_magnifiedThumbView";

// Now-playing information entries the module reads.
inline constexpr NSStringConstant kNowPlayingInfoRepeatMode{"kMRMediaRemoteNowPlayingInfoRepeatMode"};
inline constexpr NSStringConstant kNowPlayingInfoShuffleMode{"kMRMediaRemoteNowPlayingInfoShuffleMode"};

// Transport control types; a transport button's tag is its control's type.
inline constexpr long kTransportControlRepeat = 9;
inline constexpr long kTransportControlShuffle = 10;

// The pieces' style on the lock screen.
inline constexpr long kLockScreenMediaStyle = 5;

// The Music application's bundle, which holds the shuffle and repeat images.
inline constexpr const char* kMusicBundlePath = "/Applications/Music.app/";

namespace msg {

using objc::Message;
using objc::Ref;

// SBDashBoardMainPageContentViewController
inline const Message<void()> updateMediaControlsVisibility{"_updateMediaControlsVisibility"};
inline const Message<void(objc::id, long)> nowPlayingControllerDidChangeToState{"nowPlayingController:didChangeToState:"};
inline const Message<bool()> isShowingMediaControls{"isShowingMediaControls"};

// SBMediaController
inline const Message<void(NSDictionary*)> setNowPlayingInfo{"setNowPlayingInfo:"};

// SBDashBoardNowPlayingViewController (the argument is the host's appearance object).
inline const Message<void(objc::id)> aggregateAppearance{"aggregateAppearance:"};

// MPULockScreenMediaControlsView
inline const Message<void()> initLockScreenMediaControlsView{"_initLockScreenMediaControlsView"};
inline const Message<void(bool)> setTrackActionsButtonVisible{"setTrackActionsButtonVisible:"};
inline const Message<Ref<objc::Object>()> nowPlayingMetadata{"nowPlayingMetadata"};

// MPUNowPlayingMetadata (and the transport view, as the module adds it)
inline const Message<Ref<NSDictionary>()> nowPlayingInfo{"nowPlayingInfo"};

// The pieces: their style, the volume slider, the titles' attributes.
inline const Message<long()> style{"style"};
inline const Message<long()> mediaControlsStyle{"mediaControlsStyle"};
inline const Message<Ref<UISlider>()> slider{"slider"};
inline const Message<void(NSDictionary*)> setTitleTextAttributes{"setTitleTextAttributes:"};
inline const Message<void(NSDictionary*)> setDetailTextAttributes{"setDetailTextAttributes:"};

// MPUTransportControlsView, MPUTransportButton, MPUTransportControl
inline const Message<void(NSArray*)> setAvailableTransportControls{"setAvailableTransportControls:"};
inline const Message<void(UIButton*, objc::id)> configureTransportButtonForTransportControl{
    "_configureTransportButton:forTransportControl:"};
inline const Message<void(UIButton*)> transportControlTapped{"_transportControlTapped:"};
inline const Message<void(UIColor*)> setRegularColor{"setRegularColor:"};
inline const Message<void(UIImage*)> setTransportButtonImage{"setTransportButtonImage:"};
inline const Message<Ref<objc::Object>(long, long)> initWithTypeGroup{"initWithType:group:"};
inline const Message<long()> type{"type"};

// MPUNowPlayingArtworkView: the artwork is absent while the placeholder shows.
inline const Message<Ref<UIImage>()> artworkImage{"artworkImage"};
inline const Message<void(UIImage*)> setArtworkImage{"setArtworkImage:"};
inline const Message<void(bool)> setActivated{"setActivated:"};
inline const Message<void(bool, bool)> setActivatedAnimated{"setActivated:animated:"};

} // namespace msg
} // namespace host
