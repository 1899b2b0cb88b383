#pragma once
// The messages of the host's media classes: the media controller and its
// now-playing information, the now-playing view controller, the lock-screen
// media controls with their pieces and transport buttons, and the artwork
// views. Messages UIKit already declares (setFrame:, setAlpha:,
// layoutSubviews, didMoveToSuperview, dealloc...) come from UIKitMessages.h.

#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"
#include "uikit/UIKitMessages.h"

class MPUTransportButton;
class MPUTransportControl;
class SBDashBoardAppearance;

namespace media::msg {

using objc::id;
using objc::Message;
using objc::Object;
using objc::Ref;

// SBMediaController (sharedInstance is a class message).
inline const Message<Ref<Object>()> sharedInstance{"sharedInstance"};
inline const Message<void(NSDictionary*)> setNowPlayingInfo{"setNowPlayingInfo:"};
// Also MPUNowPlayingMetadata's, and the module adds it to the transport view.
inline const Message<Ref<NSDictionary>()> nowPlayingInfo{"nowPlayingInfo"};
inline const Message<bool()> isPlaying{"isPlaying"};
inline const Message<bool()> isPaused{"isPaused"};

// MPUNowPlayingController: what the dashboard is told about.
inline const Message<Ref<NSDictionary>()> currentNowPlayingInfo{"currentNowPlayingInfo"};

// MPUNowPlayingMetadata
inline const Message<Ref<NSString>()> title{"title"};
inline const Message<Ref<NSString>()> artist{"artist"};

// SBDashBoardNowPlayingViewController and SBDashBoardAppearance
inline const Message<void(SBDashBoardAppearance*)> aggregateAppearance{"aggregateAppearance:"};
inline const Message<void(id)> addComponent{"addComponent:"};
inline const Message<Ref<NSArray>()> components{"components"};

// MPULockScreenMediaControlsView
inline const Message<void()> initLockScreenMediaControlsView{"_initLockScreenMediaControlsView"};
inline const Message<void(bool)> setTrackActionsButtonVisible{"setTrackActionsButtonVisible:"};
inline const Message<bool()> isTrackActionsButtonVisible{"isTrackActionsButtonVisible"};
inline const Message<Ref<Object>()> nowPlayingMetadata{"nowPlayingMetadata"};
inline const Message<void(id)> setNowPlayingMetadata{"setNowPlayingMetadata:"};

// MPULayoutLinearRelationMap: a margin as a linear function of a width.
inline const Message<double(double)> valueForReferenceMetric{"valueForReferenceMetric:"};

// The pieces' style (5 on the lock screen); the titles view calls it
// mediaControlsStyle.
inline const Message<long()> style{"style"};
inline const Message<long()> mediaControlsStyle{"mediaControlsStyle"};

// MPUMediaControlsVolumeView
inline const Message<Ref<UISlider>()> slider{"slider"};

// MPUNowPlayingTitlesView
inline const Message<void(NSString*)> setTitleText{"setTitleText:"};
inline const Message<void(NSString*)> setArtistText{"setArtistText:"};
inline const Message<void(NSDictionary*)> setTitleTextAttributes{"setTitleTextAttributes:"};
inline const Message<Ref<NSDictionary>()> titleTextAttributes{"titleTextAttributes"};
inline const Message<void(NSDictionary*)> setDetailTextAttributes{"setDetailTextAttributes:"};
inline const Message<Ref<NSDictionary>()> detailTextAttributes{"detailTextAttributes"};

// MPUChronologicalProgressView
inline const Message<void(double)> setCurrentTime{"setCurrentTime:"};
inline const Message<void(double)> setTotalDuration{"setTotalDuration:"};

// MPUTransportControlsView, MPUTransportButton, MPUTransportControl
inline const Message<void(NSArray*)> setAvailableTransportControls{"setAvailableTransportControls:"};
inline const Message<Ref<NSArray>()> availableTransportControls{"availableTransportControls"};
inline const Message<void(MPUTransportButton*, MPUTransportControl*)> configureTransportButtonForTransportControl{
    "_configureTransportButton:forTransportControl:"};
inline const Message<void(MPUTransportButton*)> transportControlTapped{"_transportControlTapped:"};
inline const Message<void(UIColor*)> setRegularColor{"setRegularColor:"};
inline const Message<Ref<UIColor>()> regularColor{"regularColor"};
inline const Message<void(UIImage*)> setTransportButtonImage{"setTransportButtonImage:"};
inline const Message<Ref<UIImage>()> transportButtonImage{"transportButtonImage"};
inline const Message<Ref<Object>(long, long)> initWithTypeGroup{"initWithType:group:"};
inline const Message<long()> type{"type"};
inline const Message<long()> group{"group"};

// MPUNowPlayingArtworkView
inline const Message<Ref<UIImage>()> artworkImage{"artworkImage"};
inline const Message<void(UIImage*)> setArtworkImage{"setArtworkImage:"};
inline const Message<Ref<UIImage>()> placeholderImage{"placeholderImage"};
inline const Message<void(bool)> setActivated{"setActivated:"};
inline const Message<void(bool, bool)> setActivatedAnimated{"setActivated:animated:"};
inline const Message<bool()> isActivated{"isActivated"};

} // namespace media::msg

namespace media {

// The lock screen's media style, as the pieces report it.
inline constexpr long kLockScreenStyle = 5;

// Transport control types the host knows (play and pause share a button).
enum TransportControlType : long {
    kTransportPrevious = 1,
    kTransportPlayPause = 2,
    kTransportNext = 3,
    kTransportRepeat = 9,
    kTransportShuffle = 10,
};

// Now-playing information keys.
inline constexpr const char* kInfoTitle = "kMRMediaRemoteNowPlayingInfoTitle";
inline constexpr const char* kInfoArtist = "kMRMediaRemoteNowPlayingInfoArtist";
inline constexpr const char* kInfoDuration = "kMRMediaRemoteNowPlayingInfoDuration";
inline constexpr const char* kInfoElapsedTime = "kMRMediaRemoteNowPlayingInfoElapsedTime";
inline constexpr const char* kInfoPlaybackRate = "kMRMediaRemoteNowPlayingInfoPlaybackRate";
inline constexpr const char* kInfoRepeatMode = "kMRMediaRemoteNowPlayingInfoRepeatMode";
inline constexpr const char* kInfoShuffleMode = "kMRMediaRemoteNowPlayingInfoShuffleMode";
inline constexpr const char* kInfoArtworkData = "kMRMediaRemoteNowPlayingInfoArtworkData";

} // namespace media
