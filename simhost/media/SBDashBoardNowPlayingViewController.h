#pragma once
// The dashboard's now-playing controller: its view holds the artwork
// square over the lock-screen media controls, and it asks the lock screen
// to hide the date view's subtitle while it is presented.

#include "simhost/media/ArtworkViews.h"
#include "simhost/media/MediaControlsViews.h"

#include "uikit/UIViewController.h"

class SBDashBoardAppearance;

// The controller's view: places the artwork square and the controls below it.
class SBDashBoardMediaControlsView : public UIView {
public:
    static objc::Class* staticClass();
    void setPieces(SBDashBoardMediaArtworkView* artwork, MPULockScreenMediaControlsView* controls);
    void layoutSubviews();

private:
    objc::Weak<SBDashBoardMediaArtworkView> artworkView_;
    objc::Weak<MPULockScreenMediaControlsView> mediaControlsView_;
};

class SBDashBoardNowPlayingViewController : public UIViewController {
public:
    static objc::Class* staticClass();

    void loadView();
    void aggregateAppearance(SBDashBoardAppearance* appearance);

    MPULockScreenMediaControlsView* mediaControlsView() { return mediaControlsView_.get(); }
    SBDashBoardMediaArtworkView* artworkView() { return artworkView_.get(); }

private:
    objc::Ref<MPULockScreenMediaControlsView> mediaControlsView_;
    objc::Ref<SBDashBoardMediaArtworkView> artworkView_;
};
