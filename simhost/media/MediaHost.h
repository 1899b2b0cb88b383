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
// `shouldShowMediaControls()`; when it shows them it adds
// `nowPlayingViewController()`'s view to the main page, and removes it when
// it hides them.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIImage;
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
        // Send `_updateMediaControlsVisibility` to the content controller.
        std::function<void()> mediaControlsVisibilityMayHaveChanged;
    };

    // Registers the media classes in the runtime (idempotent) and creates
    // the shared media controller. Views are built by buildViews().
    MediaHost();
    ~MediaHost();
    MediaHost(const MediaHost&) = delete;
    MediaHost& operator=(const MediaHost&) = delete;

    void setListener(Listener listener);

    // Builds the now-playing view controller with its view tree for a main
    // page of the given bounds: the SBDashBoardMediaArtworkView holding the
    // MPUNowPlayingArtworkView, then the MPULockScreenMediaControlsView
    // with its time, titles, transport and volume pieces. The view is not
    // in any superview yet. Called again, it rebuilds.
    void buildViews(CGRect pageBounds);
    SBDashBoardNowPlayingViewController* nowPlayingViewController() const;
    UIView* mediaControlsView() const;  // the MPULockScreenMediaControlsView
    UIView* artworkView() const;        // the MPUNowPlayingArtworkView

    // The dashboard aggregates its appearance when it presents: asks the
    // now-playing controller (`aggregateAppearance:`) to add to a fresh
    // appearance object, keeps it for the dump and answers it.
    objc::Ref<SBDashBoardAppearance> aggregateAppearance();

    // Playback flows. `artwork` may be null (the placeholder shows).
    void play(const std::string& title, const std::string& artist, UIImage* artwork);
    void pause();
    void resume();
    void stop();  // now-playing info cleared (setNowPlayingInfo: nil)
    void setRepeatMode(int mode);   // 0..3
    void setShuffleMode(int mode);  // 0..1
    void tap(TransportButton button);

    NowPlayingState nowPlayingState() const;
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
    void changeState(NowPlayingState state);
    // A transport control was tapped (the media remote's command).
    void command(long controlType);

    std::unique_ptr<State> state_;
};

} // namespace simhost
