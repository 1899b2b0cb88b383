#pragma once
// The main page's content: shows the media controls while something is
// loaded in the now-playing application and hides them when it goes.

#include "simhost/springboard/SpringboardMessages.h"
#include "uikit/UIViewController.h"

namespace simhost {
class MediaHost;
}

class SBDashBoardMainPageContentViewController : public UIViewController {
public:
    static objc::Class* staticClass();

    // The media side the controller asks whether controls should show.
    void setMediaHost(simhost::MediaHost* media) { media_ = media; }

    void updateMediaControlsVisibility();
    void nowPlayingControllerDidChangeToState(objc::id nowPlayingController, long state);
    bool isShowingMediaControls() { return showingMediaControls_; }

private:
    simhost::MediaHost* media_ = nullptr;
    long nowPlayingState_ = 0;
    bool showingMediaControls_ = false;
};
