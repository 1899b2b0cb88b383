#pragma once
// The media side of the simulated host: the media controller that holds the
// now-playing information, the now-playing view controller whose view holds
// the lock-screen media controls and the artwork view, and the playback
// flows a scenario starts (play, pause, resume, stop, repeat and shuffle
// modes, taps on the shuffle and repeat buttons).
//
// The dashboard side reacts to media through a Listener: the host's main
// page content controller is told the new now-playing state
// (`nowPlayingController:didChangeToState:`) and then re-evaluates whether
// it shows the media controls (`_updateMediaControlsVisibility`), asking
// `shouldShowMediaControls()`; when it shows them it adds the view of the
// controller `presentViews()` builds to the main page, and when it hides
// them it removes that view and calls `releaseViews()`.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSData;
class UIView;
class SBMediaController;
class SBDashBoardNowPlayingViewController;
class SBDashBoardAppearance;

namespace simhost {

enum class TransportButton;

// The host's now-playing states, as the content controller keeps them in
// `_nowPlayingState`.
enum class NowPlayingState : long { None = 0, Paused = 1, Playing = 2 };

class MediaHost {
public:
    struct Listener {
        // Send `nowPlayingController:didChangeToState:` to the content
        // controller; called before the media controller's playing flag of
        // the new state is read by anyone else.
        std::function<void(objc::id nowPlayingController, long newState)> nowPlayingStateChanged;
        // Send `_updateMediaControlsVisibility` to the content controller
        // (and present the clock after it, if the controls came or went).
        std::function<void()> mediaControlsVisibilityMayHaveChanged;
    };

    // Registers the media classes in the runtime (idempotent) and creates
    // the shared media controller. Views are built by buildViews().
    MediaHost();
    ~MediaHost();
    MediaHost(const MediaHost&) = delete;
    MediaHost& operator=(const MediaHost&) = delete;

    void setListener(Listener listener);

    // The now-playing view controller and its views exist only while the
    // lock screen shows the media controls. presentViews() builds them when
    // they do not exist (the SBDashBoardMediaArtworkView holding the
    // MPUNowPlayingArtworkView, then the MPULockScreenMediaControlsView
    // with its time, titles, transport and volume pieces), shows the
    // current item in them and answers the controller, whose view is in no
    // superview yet. releaseViews() lets them go once the controls are
    // hidden, so their dealloc runs.
    SBDashBoardNowPlayingViewController* presentViews();
    void releaseViews();
    SBDashBoardNowPlayingViewController* nowPlayingViewController() const;  // null while no controls show
    UIView* mediaControlsView() const;  // the MPULockScreenMediaControlsView, or null
    UIView* artworkView() const;        // the MPUNowPlayingArtworkView, or null

    // The lock screen fades the controls and the artwork (setAlpha: in an
    // animation) while something covers them, such as the passcode keypad,
    // and back when it goes. Views built while covered start faded.
    void setCovered(bool covered);

    // The dashboard aggregates its appearance when it presents: asks the
    // now-playing controller (`aggregateAppearance:`) to add to a fresh
    // appearance object, keeps it for the dump and answers it.
    objc::Ref<SBDashBoardAppearance> aggregateAppearance();

    // Playback flows. `artworkData` is the artwork as the application hands
    // it over, bytes that should be an image: they go into the now-playing
    // information as they are, and the artwork view shows what they decode
    // to, or the placeholder when they are null or no image. An item of
    // another application than the one loaded offers the transport row its
    // controls again (`setAvailableTransportControls:`).
    void play(const std::string& title, const std::string& artist, NSData* artworkData, const std::string& application);
    void pause();
    void resume();
    // The artwork goes first (`setArtworkImage:` nil), then the now-playing
    // information (`setNowPlayingInfo:` nil), then the controls hide.
    void stop();
    void setRepeatMode(int mode);   // 0..3
    void setShuffleMode(int mode);  // 0..1
    void tap(TransportButton button);

    NowPlayingState nowPlayingState() const;
    objc::id nowPlayingController() const;  // the MPUNowPlayingController the dashboard is told by
    // An item is loaded (playing or paused): the lock screen shows controls.
    bool shouldShowMediaControls() const;

    // Host objects for the dump: the media controller, the last appearance.
    std::vector<objc::Ref<objc::Object>> objects() const;
    SBMediaController* mediaController() const;

private:
    struct State;
    // Hands the current information to the media controller and the controls.
    void publish();
    void showItem();
    void offerTransportControls();
    void changeState(NowPlayingState state);
    // A transport control was tapped (the media remote's command).
    void command(long controlType);

    std::unique_ptr<State> state_;
};

} // namespace simhost
